#include "ui/main/main.h"

#include <QPalette>
#include <QString>

#include "forms/services.h"
#include "stamp/dosstamp.h"
#include "stamp/stampfile.h"
#include "stamp/stamptext.h"
#include "stamp/texttostamp.h"
#include "ui/about/about.h"
#include "ui_main.h"

namespace quillon {
namespace {

QString shownText(const std::string& bytes) {
  // Bytes that are no UTF-8 show as U+FFFD; the path itself keeps them.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The marks that steer bidirectional text and show nothing themselves: LRM, RLM, ALM, the
// embeddings and overrides (LRE, RLE, PDF, LRO, RLO) and the isolates (LRI, RLI, FSI, PDI).
bool isBidiControl(QChar c) noexcept {
  const char16_t u = c.unicode();
  return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
         (u >= 0x2066 && u <= 0x2069);
}

// A name as it reads: each bidirectional control in it written out, "<U+202E>". Left in, it
// would reorder what follows it unseen: "café" U+202E "txt.gpj" would read "caféjpg.txt".
QString readableName(const std::string& bytes) {
  const QString text = shownText(bytes);
  QString readable;
  readable.reserve(text.size());
  for (const QChar c : text) {
    if (isBidiControl(c)) {
      readable += QStringLiteral("<U+%1>").arg(
          QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    } else {
      readable += c;
    }
  }
  return readable;
}

// The same laid out left to right whatever it holds: a left-to-right mark first, so that the
// line is left to right, and each part between the slashes embedded left to right (LRE ... PDF),
// so that right-to-left text in one part reads in its own place and never carries its
// neighbours or the slashes with it. Isolates (LRI ... PDI) would do the same, but the common
// desktop fonts (DejaVu among them) have no glyph for them, and Qt then looks for one through
// every fallback font that fontconfig lists each time the label is laid out; the marks used
// here are in those fonts. The name's own controls are written out by now, so no embedding in
// it can end ours early.
QString leftToRightParts(const QString& readable) {
  static constexpr QChar kLeftToRightMark(0x200E);
  static constexpr QChar kLeftToRightEmbedding(0x202A);
  static constexpr QChar kPopDirectionalFormatting(0x202C);
  QString laidOut(kLeftToRightMark);
  qsizetype start = 0;
  while (start <= readable.size()) {
    qsizetype end = readable.indexOf(u'/', start);
    if (end < 0) {
      end = readable.size();
    }
    if (end > start) {
      laidOut += kLeftToRightEmbedding;
      laidOut += QStringView(readable).sliced(start, end - start);
      laidOut += kPopDirectionalFormatting;
    }
    if (end < readable.size()) {
      laidOut += u'/';
    }
    start = end + 1;
  }
  return laidOut;
}

std::string bytesOf(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1() : ui_(std::make_unique<Ui::TForm1>()) {
  setupLayout(*ui_);
  // The read-only pair is drawn on the button face, as the system draws fields one cannot edit.
  for (TEdit* shown : {ui_->Edit1, ui_->Edit2}) {
    QPalette palette = shown->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    shown->setPalette(palette);
  }
  // The first tab stop takes the focus when the window is first activated.
  ui_->Edit3->setFocus(Qt::ActiveWindowFocusReason);
  setDropHandler([this](const QByteArray& uriList) { doDropFiles(uriList); });
}

TForm1::~TForm1() = default;

void TForm1::doOnShow() {
  dragAcceptFiles(*this, true);
  const std::string argument = firstProgramArgument();
  if (argument.empty()) {
    openedFile = -1;
    return;
  }
  loadFile(argument);
}

void TForm1::loadFile(const std::string& path) {
  loadFile(FileName{path, path});
}

void TForm1::loadFile(const FileName& name) {
  const QString readable = readableName(name.shown);
  ui_->Label1->setText(leftToRightParts(readable));
  // A screen reader (and a braille display) gets the name as it reads, without the layout's
  // marks.
  ui_->Label1->setAccessibleName(readable);
  // A name that is no local file, or too long to pass whole, is refused like a file that cannot
  // be opened.
  openedFile = name.path && isWholePath(*name.path) ? holdFile(*name.path) : -1;
  const Stamp value = unpackDosStamp(readLastWrite(openedFile));
  const StampText text = splitStampText(stampToText(value));
  ui_->Edit1->setText(shownText(text.date));
  ui_->Edit2->setText(shownText(text.time));
  ui_->Edit3->setText(ui_->Edit1->text());
  ui_->Edit4->setText(ui_->Edit2->text());
}

void TForm1::doDropFiles(const QByteArray& uriList) {
  if (openedFile > 0) {
    releaseFile(openedFile);
    openedFile = -1;
  }
  loadFile(firstDroppedFile(
      std::string_view(uriList.constData(), static_cast<std::size_t>(uriList.size()))));
}

void TForm1::setStamp() {
  Stamp value = 0;
  try {
    value = textToStamp(joinStampText(bytesOf(ui_->Edit3->text()), bytesOf(ui_->Edit4->text())));
  } catch (...) {
    beep();
    return;
  }
  if (writeLastWrite(openedFile, packDosStamp(value)) != 0) {
    beep();
  }
}

void TForm1::doClose() {
  close();
}

void TForm1::doCloseQuery(bool& /*canClose*/) {
  releaseFile(openedFile);
  openedFile = -1;
  dragAcceptFiles(*this, false);
}

void TForm1::openAboutBox() {
  AboutBox->showModal();
}

}  // namespace quillon
