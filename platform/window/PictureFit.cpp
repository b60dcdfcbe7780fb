#include "platform/window/PictureFit.h"

#include <cstdint>

namespace plat {
namespace {

// One axis, pixel centres to pixel centres: window pixel w covers
// [w, w + 1), so its centre stands at picture coordinate
// (w + 0.5 - offset) * picture / shown.
int ToPicture(int w, int offset, int shown, int picture) {
  if (shown <= 0 || picture <= 0) return w;
  const int64_t d = int64_t(w) - offset;
  if (d < 0) return 0;
  if (d >= shown) return picture - 1;
  return int((2 * d + 1) * picture / (2 * int64_t(shown)));
}

int ToWindow(int p, int offset, int shown, int picture) {
  if (shown <= 0 || picture <= 0) return p;
  if (p < 0) p = 0;
  if (p >= picture) p = picture - 1;
  return offset + int((2 * int64_t(p) + 1) * shown / (2 * int64_t(picture)));
}

}  // namespace

PictureRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
  PictureRect r;
  if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return r;
  // Integer sizes, so the presentation and the cursor never disagree by a
  // rounding: the limiting side fills the window exactly.
  if (int64_t(windowWidth) * pictureHeight <= int64_t(windowHeight) * pictureWidth) {
    r.iWidth = windowWidth;
    r.iHeight = int(int64_t(pictureHeight) * windowWidth / pictureWidth);
  } else {
    r.iHeight = windowHeight;
    r.iWidth = int(int64_t(pictureWidth) * windowHeight / pictureHeight);
  }
  if (r.iWidth < 1) r.iWidth = 1;
  if (r.iHeight < 1) r.iHeight = 1;
  r.iX = (windowWidth - r.iWidth) / 2;
  r.iY = (windowHeight - r.iHeight) / 2;
  return r;
}

void WindowPointToPicture(const PictureRect& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
  x = ToPicture(x, fit.iX, fit.iWidth, pictureWidth);
  y = ToPicture(y, fit.iY, fit.iHeight, pictureHeight);
}

void PicturePointToWindow(const PictureRect& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
  x = ToWindow(x, fit.iX, fit.iWidth, pictureWidth);
  y = ToWindow(y, fit.iY, fit.iHeight, pictureHeight);
}

}  // namespace plat
