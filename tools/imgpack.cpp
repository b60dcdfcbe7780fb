// imgpack: turns a 24 or 32-bit Targa picture into a coded, packed image
// file for the user interface. The alpha channel of a 32-bit picture gives
// transparent, translucent and shadow pixels.
//
//   imgpack [-16] [-dither] [-240] [-15] [-colors N] [-key RRGGBB] [-nopack] in.tga out.img
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/GenericImage.h"
#include "image/PalettizedImage.h"
#include "image/TargaImport.h"
#include "platform/PlatformFile.h"

// Gathers the arguments first, then reads the input whole, decodes it, applies the colour key,
// converts it into a palettized image, saves that and prints a summary. The settings go onto the
// destination image before CreateFromRgb, which does the conversion. The exit status is 2 for a
// bad command line, 1 when reading, decoding, converting or writing fails, and 0 otherwise.
static int Usage() {
  std::fprintf(stderr,
               "usage: imgpack [-16] [-dither] [-240] [-15] [-colors N] [-key RRGGBB] [-nopack] in.tga out.img\n");
  return 2;
}

int main(int argc, char** argv) {
  bool f16 = false, pack = true;
  uint8_t options = 0;
  int colours = -1;
  // -1 stands for no key given, since 0 is a real key (black).
  long key = -1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-16") {
      f16 = true;
    } else if (a == "-dither") {
      options |= kImgOptDither;
    } else if (a == "-240") {
      options |= kImgOpt240Colors;
    } else if (a == "-15") {
      options |= kImgOpt15Colors;
    } else if (a == "-nopack") {
      pack = false;
    } else if (a == "-colors" && i + 1 < argc) {
      colours = std::atoi(argv[++i]);
      if (colours < 1 || colours > 256) return Usage();
    } else if (a == "-key" && i + 1 < argc) {
      // The mask keeps the low 24 bits, so a given key is never negative and passes the key >= 0
      // test below.
      key = std::strtol(argv[++i], nullptr, 16) & 0xFFFFFF;
    } else if (!a.empty() && a[0] == '-') {
      // A -colors or -key that comes last also ends here, because their branches need a value
      // after them.
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage();
  std::vector<uint8_t> tga;
  if (!plat::ReadWholeFile(files[0], tga)) {
    std::fprintf(stderr, "imgpack: cannot read %s\n", files[0].c_str());
    return 1;
  }
  ImageHandle src = ImportTarga(tga.data(), tga.size());
  if (!src) {
    std::fprintf(stderr, "imgpack: %s is not a 24 or 32-bit Targa picture\n", files[0].c_str());
    return 1;
  }
  if (key >= 0) src->SetColorKey(static_cast<uint32_t>(key));
  ImageHandle dst = CreatePalettizedImage();
  auto* img = static_cast<CPalettizedImage*>(dst.GetImage());
  if (f16) img->SetPixelFormat(16);
  img->SetFixedColorCount(colours);
  // Packing is on unless -nopack was given, so its flag is added here and not while parsing.
  img->SetOptionFlags(static_cast<uint8_t>(options | (pack ? kImgOptPack : 0)));
  if (!img->CreateFromRgb(*static_cast<CGenericImage*>(src.GetImage()))) {
    std::fprintf(stderr, "imgpack: conversion failed\n");
    return 1;
  }
  if (!img->SaveToFile(files[1].c_str())) {
    std::fprintf(stderr, "imgpack: cannot write %s\n", files[1].c_str());
    return 1;
  }
  int n = 0;
  img->GetPalette(&n);
  std::printf("%s: %dx%d, %d colours, %s rows, %lld bytes\n", files[1].c_str(), img->GetWidth(), img->GetHeight(), n,
              img->IsCoded() ? "coded" : "plain", static_cast<long long>(plat::GetFileSize(files[1])));
  return 0;
}
