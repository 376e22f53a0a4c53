#include "forms/picture.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace quillon {

// Ordered maps, not hashes: a picture holds a handful of renders and widths, and a QHash that
// grows, inlined by link-time optimisation, makes GCC 12 warn of an allocation size it never
// reaches (-Walloc-size-larger-than) in every program that links this.
struct ScaledPicture::Data {
  QMap<int, QString> files;  // by width, narrowest first
  QSize naturalSize;
  QMap<int, QImage> renders;   // decoded, by render width
  QMap<int, QPixmap> pixmaps;  // drawn, by device width
};

namespace {

QMap<int, QString> rendersIn(const QString& folder) {
  QMap<int, QString> files;
  // The names are matched here, not by a name filter of QDir's, which would load and run the
  // regular-expression engine for it.
  const QString suffix = QStringLiteral(".png");
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    if (!name.endsWith(suffix, Qt::CaseInsensitive)) {
      continue;
    }
    bool number = false;
    const int width = name.chopped(suffix.size()).toInt(&number);
    if (number && width > 0) {
      files.insert(width, folder + u'/' + name);
    }
  }
  return files;
}

}  // namespace

ScaledPicture::ScaledPicture(const QString& folder, QSize naturalSize)
    : ScaledPicture(rendersIn(folder), naturalSize) {}

ScaledPicture::ScaledPicture(const QMap<int, QString>& files, QSize naturalSize) {
  if (files.isEmpty() || naturalSize.isEmpty() || files.firstKey() <= 0) {
    return;
  }
  data_ = std::make_shared<Data>();
  data_->files = files;
  data_->naturalSize = naturalSize;
}

QSize ScaledPicture::naturalSize() const {
  return data_ ? data_->naturalSize : QSize();
}

QList<int> ScaledPicture::renderWidths() const {
  return data_ ? data_->files.keys() : QList<int>();
}

QPixmap ScaledPicture::pixmap(qreal ratio) const {
  if (!data_) {
    return QPixmap();
  }
  const int width = static_cast<int>(std::lround(data_->naturalSize.width() * ratio));
  QPixmap pixmap = pixmapOfWidth(width);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QPixmap ScaledPicture::pixmapOfWidth(int width) const {
  if (!data_ || width <= 0) {
    return QPixmap();
  }
  if (const auto drawn = data_->pixmaps.constFind(width); drawn != data_->pixmaps.cend()) {
    return *drawn;
  }
  const auto wider = data_->files.lowerBound(width);
  const int render = wider != data_->files.cend() ? wider.key() : data_->files.lastKey();
  auto decoded = data_->renders.find(render);
  if (decoded == data_->renders.end()) {
    // The format named and no guessing: Qt's built-in PNG reader. Guessing would load every
    // image-format plugin to ask each whether it reads the file.
    QImageReader reader(data_->files.value(render), "png");
    reader.setAutoDetectImageFormat(false);
    decoded = data_->renders.insert(render, reader.read());
  }
  const QImage& image = *decoded;
  QPixmap pixmap = QPixmap::fromImage(image.width() == width || image.isNull()
                                          ? image
                                          : image.scaledToWidth(width, Qt::SmoothTransformation));
  data_->pixmaps.insert(width, pixmap);
  return pixmap;
}

QList<int> ScaledPicture::decodedRenders() const {
  if (!data_) {
    return {};
  }
  return data_->renders.keys();
}

void PixmapIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state) {
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
  QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
  drawn.setDevicePixelRatio(ratio);
  painter->drawPixmap(rect, drawn);
}

namespace {

// Draws from a picture's renders, offering the given sizes only.
class SizedIconEngine : public PixmapIconEngine {
 public:
  SizedIconEngine(ScaledPicture picture, const QList<int>& sizes) : picture_(std::move(picture)) {
    for (const int size : sizes) {
      sizes_.append(QSize(size, size));
    }
  }

  // Called with the size in device pixels (QIcon multiplies by the ratio).
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
    const int width = std::min(size.width(), size.height());
    QPixmap pixmap = picture_.pixmapOfWidth(width);
    if (mode != QIcon::Normal && !pixmap.isNull() && QApplication::style() != nullptr) {
      QStyleOption option;
      option.palette = QApplication::palette();
      pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    return pixmap;
  }

  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return sizes_;
  }

  QIconEngine* clone() const override { return new SizedIconEngine(*this); }
  QString key() const override { return QStringLiteral("quillon.sized"); }

 private:
  ScaledPicture picture_;
  QList<QSize> sizes_;
};

// Draws nothing at any size. Not null, as a QIcon: Qt gives a window whose icon is null the
// application's instead.
class EmptyIconEngine : public PixmapIconEngine {
 public:
  QPixmap pixmap(const QSize& /*size*/, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return QPixmap();
  }
  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override { return {}; }
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new EmptyIconEngine; }
  QString key() const override { return QStringLiteral("quillon.empty"); }
};

}  // namespace

QIcon emptyIcon() {
  return QIcon(new EmptyIconEngine);
}

QIcon scaledIcon(const ScaledPicture& picture, const QList<int>& sizes) {
  if (picture.isNull()) {
    return QIcon();
  }
  return QIcon(new SizedIconEngine(picture, sizes));
}

}  // namespace quillon
