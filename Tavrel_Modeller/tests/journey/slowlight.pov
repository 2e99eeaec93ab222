// A floor under a light with soft shadows of 100 by 100 samples: povray takes a minute or more
// over the journey's scene, time enough to watch the render window and to stop the render.
plane { y, -1 pigment { color rgb <0.8, 0.8, 0.7> } }
light_source { <2, 6, -4> color rgb 1 area_light <4, 0, 0>, <0, 0, 4>, 100, 100 }
