// A floor under a light with soft shadows of 60 by 60 samples: seconds of rendering on many
// cores, so povray is seen before it ends. The steps that need a running render hold it
// (SIGSTOP) until they stop it or let it finish, within a minute on two cores.
plane { y, -1 pigment { color rgb <0.8, 0.8, 0.7> } }
light_source { <2, 6, -4> color rgb 1 area_light <4, 0, 0>, <0, 0, 4>, 60, 60 }
