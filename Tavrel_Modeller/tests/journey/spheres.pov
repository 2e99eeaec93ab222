// Ten spheres in a row, made by a macro called from a loop.
#declare Radius = 0.2;
#macro Ball(Position)
  sphere { Position, Radius pigment { color rgb <1, 0.5, 0> } }
#end
#declare I = 0;
#while (I < 10)
  Ball(<I * 0.5, 1, 0>)
  #declare I = I + 1;
#end
