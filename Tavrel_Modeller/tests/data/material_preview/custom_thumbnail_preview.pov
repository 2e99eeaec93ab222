#version 3.6;

camera {
  location  <0.0, 3.0, 8.0>
  direction <0.0, 3.0, 0.00>
  sky <0.0, 1.0, 0.0>
  up  <0.0, 1.0, 0.0>
  right <4.0/3.0, 0.0, 0.0>
  look_at <0.0, 0.0, 0.0>
  rotate 30*y
}


light_source {
  <6.0, 8.5, 6.0>
  color rgb 1.0
}


light_source {
  <6.0, 1.5, 3>
  color rgb <0.400, 0.400, 0.400>
}


disc { <0,-1,0>, y, 25
  texture {
    pigment {
      checker
      color rgb 1.0
      color rgb 0.1
      scale 0.45
    }
    finish {
      ambient   0.25
      diffuse   0.80
    }
  }
  rotate 30*y
}


disc { <0,0,-2.5>, z, 25
  texture {
    pigment {
    checker
      color rgb 1.0
      color rgb 0.1
      scale <1000, 0.2, 0.2>
      translate x*500
    }
    finish {
      ambient   0.25
      diffuse   0.80
    }
  }
  rotate 30*y
}


superellipsoid{  <0.250, 0.250>
  #include "custom_thumbnail_preview.inc"  scale 0.9
  translate <0.3,0.0,-0.1>
  rotate z*60
}
