// The start-up splash: "splash.png" letterboxed into the render area, five frames half a second
// apart.
#pragma once

struct SplashMargins {
  float left, top;  // fractions of the render area's width and height, each side the same
};

// Draws splash frame i (0 to 4); -1 releases the image.
void Splash_ShowFrame(int frame);
bool Splash_IsWanted();
// Margins that fit an image of that size into the area, keeping its aspect ratio.
SplashMargins Splash_Letterbox(int areaWidth, int areaHeight, int imageWidth, int imageHeight);
