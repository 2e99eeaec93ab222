// One sample picture of a POV-Ray pattern, 120 x 48, for the pattern hints of the material
// dialogs. The picture is chosen by the declared number P (the position in the pattern list);
// Render.sh renders all of them. Positions 14 and 21 are left black.
#version 3.7;
global_settings { assumed_gamma 1.0 }
background { rgb 0 }
camera { orthographic location <0, 0, -10> look_at <0, 0, 0> right <5, 0, 0> up <0, 2, 0> }
light_source { <-20, 30, -40> rgb 1 }

#declare Warm = color_map { [0 rgb <0.10, 0.10, 0.35>] [0.5 rgb <0.85, 0.55, 0.20>] [1 rgb <1, 0.95, 0.80>] }
#declare Flat = finish { ambient 1 diffuse 0 }

#declare Special = false;

#switch (P)
  #case (0)  #declare Pig = pigment { agate agate_turb 0.5 scale 1.5 color_map { Warm } } #break
  #case (1)
    #declare Special = true;
    plane { -z, 0
      pigment { average pigment_map { [1 gradient x color_map { Warm } scale 2]
                                      [1 gradient y color_map { Warm } scale 2] } }
      finish { Flat } }
  #break
  #case (2)  #declare Pig = pigment { boxed scale 0.9 color_map { Warm } } #break
  #case (3)  #declare Pig = pigment { bozo scale 0.5 color_map { Warm } } #break
  #case (4)
    #declare Special = true;
    plane { -z, 0 pigment { brick rgb <0.8, 0.8, 0.75>, rgb <0.6, 0.2, 0.1> brick_size <1, 0.5, 1> mortar 0.08 scale 0.5 rotate -90*x } finish { Flat } }
  #break
  #case (5)  #declare Pig = pigment { bumps scale 0.4 color_map { Warm } } #break
  #case (6)  #declare Pig = pigment { cells scale 0.5 color_map { Warm } } #break
  #case (7)
    #declare Special = true;
    plane { -z, 0 pigment { checker rgb <0.1, 0.1, 0.35>, rgb <1, 0.95, 0.8> scale 0.5 } finish { Flat } }
  #break
  #case (8)  #declare Pig = pigment { crackle scale 0.6 color_map { Warm } } #break
  #case (9)  #declare Pig = pigment { cylindrical scale 0.9 rotate 90*x color_map { Warm } } #break
  #case (10) #declare Pig = pigment { density_file df3 "Sample.df3" interpolate 1 translate -0.5 scale <5, 2, 1> color_map { Warm } } #break
  #case (11) #declare Pig = pigment { dents scale 0.4 color_map { Warm } } #break
  #case (12)
    #declare Special = true;
    plane { -z, 0 pigment { rgb <0.85, 0.55, 0.20> } normal { facets coords 0.5 } finish { ambient 0.15 diffuse 0.9 } }
  #break
  #case (13) #declare Pig = pigment { mandel 30 scale 0.9 translate <-0.5, 0, 0> color_map { Warm } } #break
  #case (15) #declare Pig = pigment { gradient x scale 2 color_map { Warm } } #break
  #case (16) #declare Pig = pigment { granite scale 2 color_map { Warm } } #break
  #case (17)
    #declare Special = true;
    plane { -z, 0 pigment { hexagon rgb <0.1, 0.1, 0.35>, rgb <0.85, 0.55, 0.2>, rgb <1, 0.95, 0.8> scale 0.4 rotate -90*x } finish { Flat } }
  #break
  #case (18) #declare Pig = pigment { image_pattern { png "Picture00.png" } translate -0.5 scale <5, 2, 1> color_map { Warm } } #break
  #case (19) #declare Pig = pigment { leopard scale 0.2 color_map { Warm } } #break
  #case (20) #declare Pig = pigment { marble turbulence 0.8 scale 2 color_map { Warm } } #break
  #case (22) #declare Pig = pigment { onion scale 0.6 color_map { Warm } } #break
  #case (23) #declare Pig = pigment { pigment_pattern { checker rgb 0, rgb 1 scale 0.5 } turbulence 0.3 color_map { Warm } } #break
  #case (24) #declare Pig = pigment { planar scale 1 rotate 90*x color_map { Warm } } #break
  #case (25) #declare Pig = pigment { quilted control0 1 control1 1 scale 0.5 color_map { Warm } } #break
  #case (26) #declare Pig = pigment { radial frequency 6 rotate -90*x color_map { Warm } } #break
  #case (27) #declare Pig = pigment { ripples scale 0.8 color_map { Warm } } #break
  #case (28)
    #declare Special = true;
    sphere { 0, 0.95 pigment { slope y color_map { Warm } } finish { Flat } scale <2.5, 1, 1> }
  #break
  #case (29) #declare Pig = pigment { spherical scale 1 color_map { Warm } } #break
  #case (30) #declare Pig = pigment { spiral1 3 rotate -90*x scale 1.5 color_map { Warm } } #break
  #case (31) #declare Pig = pigment { spiral2 3 rotate -90*x scale 1.5 color_map { Warm } } #break
  #case (32) #declare Pig = pigment { spotted scale 0.3 color_map { Warm } } #break
  #case (33) #declare Pig = pigment { waves scale 0.8 color_map { Warm } } #break
  #case (34) #declare Pig = pigment { wood turbulence 0.1 scale 0.4 rotate 80*y color_map { Warm } } #break
  #case (35) #declare Pig = pigment { wrinkles scale 0.6 color_map { Warm } } #break
  #else
    // The two blank positions: nothing in front of the black background.
    #declare Special = true;
#end
#if (!Special)
  plane { -z, 0 pigment { Pig } finish { Flat } }
#end
