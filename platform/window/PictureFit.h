#pragma once
// Where the window shows the program's picture (the back buffer) when the
// two differ in size: scaled as large as fits with its aspect kept and
// centred, the rest of the window black bars. The presentation draws
// through this rectangle and the cursor is read back through it, so a
// point on screen and the picture pixel drawn there always agree.
namespace plat {

struct PictureRect {
  int iX = 0, iY = 0;           // top-left corner in window pixels
  int iWidth = 0, iHeight = 0;  // the scaled picture's size in window pixels
};

// The picture's place in a window of the given size; an empty rectangle
// when either size is not positive.
PictureRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The picture pixel shown at a window pixel; a point over the bars or
// outside the window is taken to the nearest edge of the picture.
void WindowPointToPicture(const PictureRect& fit, int pictureWidth, int pictureHeight, int& x, int& y);
// The window pixel that shows the centre of a picture pixel (the inverse
// of the above wherever the picture is not shrunk).
void PicturePointToWindow(const PictureRect& fit, int pictureWidth, int pictureHeight, int& x, int& y);

}  // namespace plat
