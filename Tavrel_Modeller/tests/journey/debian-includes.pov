// An ordinary scene of a new user's: Debian's colours and textures by name.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "textures.inc"
sphere { <-1, 0.5, 2>, 0.5 texture { Jade } }
box { <1, 0, 2>, <2, 1, 3> pigment { Red } finish { Glossy } }
