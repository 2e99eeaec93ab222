// A floor under a light with soft shadows of 300 by 300 samples: povray takes minutes
// over the journey's scene even on many cores, so the render still runs when the step stops it,
// however long a loaded machine takes to answer the second F9 before that.
plane { y, -1 pigment { color rgb <0.8, 0.8, 0.7> } }
light_source { <2, 6, -4> color rgb 1 area_light <4, 0, 0>, <0, 0, 4>, 300, 300 }
