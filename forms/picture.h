// A picture kept as renders of the same drawing at several pixel sizes: PNG files by their width
// in pixels, as a rule a (resource) folder of files named by it, ":/icon/32.png", ":/icon/64.png".
// The picture is drawn at a natural size in device-independent pixels; at a device pixel ratio
// of 2 a 32 x 32 picture takes the 64-pixel render, at 1.5 the 48-pixel one. Where no render has
// the width asked for, the next wider one is scaled down (it keeps the detail a narrower one
// scaled up would lose); above the widest, the widest is scaled up.
//
// Nothing is decoded until a width is asked for, and then only the render that serves it, read
// by Qt's own PNG reader: no image-format plugin is looked for or loaded. Copies share the
// decoded renders.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

namespace quillon {

class ScaledPicture {
 public:
  ScaledPicture() = default;
  // The folder is listed here (names only); a folder without renders gives a null picture.
  ScaledPicture(const QString& folder, QSize naturalSize);
  // Renders named one by one: width in pixels to file. None gives a null picture.
  ScaledPicture(const QMap<int, QString>& files, QSize naturalSize);

  bool isNull() const noexcept { return data_ == nullptr; }
  QSize naturalSize() const;
  // The render widths the folder holds, narrowest first.
  QList<int> renderWidths() const;
  // The picture for a device pixel ratio: naturalSize() * ratio device pixels, marked with that
  // ratio, so that it draws at the natural size.
  QPixmap pixmap(qreal ratio) const;
  // The picture scaled to `width` device pixels, its height in proportion.
  QPixmap pixmapOfWidth(int width) const;
  // The widths of the renders decoded so far, narrowest first: what was paid for.
  QList<int> decodedRenders() const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

// An icon engine that draws the pixmap it makes for the size asked, at the painter's device pixel
// ratio: an engine of this kind gives pixmap() and availableSizes(), and paints through them.
class PixmapIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) final;
};

// An icon of these logical sizes (window icons, task lists) drawn from the picture at the
// device pixel ratio asked for. Only those sizes are offered: X11 puts every offered size of a
// window icon into the window's property at once.
QIcon scaledIcon(const ScaledPicture& picture, const QList<int>& sizes);

// An icon that offers no size and draws nothing, yet is not null: a window given it shows no icon
// in its caption (X11 gets no _NET_WM_ICON), where a null icon would take the application's.
QIcon emptyIcon();

}  // namespace quillon
