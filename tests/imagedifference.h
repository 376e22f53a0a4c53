// How far apart two pictures of one size are, channel by channel: the tests of the pictures drawn
// at a pixel ratio compare them with the renders made at that size and with blurred ones.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <cstdlib>

namespace quillon::test {

// The largest difference of one colour channel, and the mean over every channel of every pixel.
struct Difference {
  int largest = 0;
  double mean = 0;
};

// Both images are compared in `format` (premultiplied, where the transparent pixels' colours
// must not count).
inline Difference differenceOf(const QImage& a, const QImage& b,
                               QImage::Format format = QImage::Format_ARGB32) {
  Difference difference;
  const QImage first = a.convertToFormat(format);
  const QImage second = b.convertToFormat(format);
  EXPECT_EQ(first.size(), second.size());
  qint64 sum = 0;
  for (int y = 0; y < std::min(first.height(), second.height()); ++y) {
    for (int x = 0; x < std::min(first.width(), second.width()); ++x) {
      const QRgb p = first.pixel(x, y);
      const QRgb q = second.pixel(x, y);
      for (const int channel :
           {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
        difference.largest = std::max(difference.largest, std::abs(channel));
        sum += std::abs(channel);
      }
    }
  }
  difference.mean = static_cast<double>(sum) / (4.0 * first.width() * first.height());
  return difference;
}

}  // namespace quillon::test
