// A floor under a light with soft shadows of 200 by 200 samples: povray takes minutes over it,
// time enough to watch the render window and to stop the render.
plane { y, -1 pigment { color rgb <0.8, 0.8, 0.7> } }
light_source { <2, 6, -4> color rgb 1 area_light <4, 0, 0>, <0, 0, 4>, 200, 200 }
