/*
 * Tests the Info box with real windows and event loops. createForm fills the global AboutBox, and
 * a showing blocks inside showModal, so a test queues its step with later() beforehand and the
 * step runs within the modal loop; showAndRun does this and clicks OK if the step left the box
 * open. Values that hold just during a showing are copied to locals there and checked afterwards.
 * The fixture records opened addresses and message boxes in vectors and puts the old hooks back in
 * TearDown. Tests that need a main window create it before the box.
 */
#include "ui/about/about.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/services.h"
#include "tests/imagedifference.h"

namespace quillon::test {
namespace {

// Runs the step from inside the event loop that runs next (a modal showing).
void later(std::function<void()> step) {
  // A timer of 0 ms fires once an event loop runs, not inside this call. With qApp as context the
  // step runs in the application's thread and is dropped if the application goes first.
  QTimer::singleShot(0, qApp, std::move(step));
}

// A main window for the box to be modal over: one button that counts its presses.
class TMainStandIn : public TForm {
 public:
  TMainStandIn() : button(new TButton(this)) {
    setWindowTitle(QStringLiteral("Quillon"));
    resize(400, 200);
    button->setGeometry(16, 16, 105, 25);
    button->setText(QStringLiteral("&Info"));
    QObject::connect(button, &QAbstractButton::clicked, [this] { ++presses; });
  }
  TButton* button;
  int presses = 0;
};
TMainStandIn* MainStandIn = nullptr;

// The controls keep their given names as object names.
template <class Control>
Control* control(const TAboutBox& box, const char* name) {
  // Searches the whole tree below the box, so controls inside the panel are found as well.
  auto* found = box.findChild<Control*>(QString::fromLatin1(name));
  // An expectation rather than an assertion, because ASSERT macros need a function that returns
  // void. A missing or wrongly typed control is reported by name and null goes back to the caller.
  EXPECT_NE(found, nullptr) << name;
  return found;
}
TButton* okButton(const TAboutBox& box) {
  return control<TButton>(box, "OKButton");
}
TLabel* webLink(const TAboutBox& box) {
  return control<TLabel>(box, "WebLink");
}

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook holds this, so it has to be taken out again before the fixture is destroyed. It
    // just records the address.
    previousOpen_ =
        setOpenAddressHook([this](const QString& address) { opened.push_back(address); });
    // Clicking OK from inside the observer closes a message box at once; left open, it would wait
    // for a user and stall the test.
    previousObserver_ = setMessageBoxObserver([this](QMessageBox& box) {
      boxes.push_back(box.text());
      box.button(QMessageBox::Ok)->click();
    });
  }
  // gtest runs this after a failed ASSERT in the body too, so the hooks do not reach the next
  // test.
  void TearDown() override {
    EXPECT_TRUE(boxes.empty()) << "the box shows nothing of its own";
    setMessageBoxObserver(previousObserver_);
    setOpenAddressHook(previousOpen_);
    TApplication::instance()->halt();
  }

  // The main window comes first, as at start-up, and is shown and active.
  static TMainStandIn& showMainStandIn() {
    TApplication::instance()->createForm(MainStandIn);
    TMainStandIn& main = *MainStandIn;
    main.show();
    // Showing is asynchronous. Later clicks and the checks that the window becomes active again
    // need it exposed and active first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    return main;
  }
  // The box takes its scale from the application font in force at this moment, so a test that
  // wants another font sets it before the call. The box stays hidden until showModal.
  TAboutBox& makeBox() {
    TApplication::instance()->createForm(AboutBox);
    return *AboutBox;
  }
  // Shows the box modally and runs the step inside the showing; when the step leaves the box
  // open, an OK click ends the showing. Returns the modal result.
  static int showAndRun(TAboutBox& box, const std::function<void()>& step,
                        bool* endedByStep = nullptr) {
    // Capturing references is enough: showModal below does not return before the showing ends, and
    // the step and the box outlive this call.
    later([&box, &step, endedByStep] {
      // An ASSERT that fails in the step leaves the step alone, so the code after it still closes
      // the box.
      step();
      // Read before the click below, which would itself set a result. mrNone means that the
      // showing goes on.
      const bool ended = box.modalResult() != mrNone;
      if (endedByStep != nullptr) {
        *endedByStep = ended;
      }
      if (!ended) {
        // Without this click showModal would not return and the test would hang.
        QTest::mouseClick(okButton(box), Qt::LeftButton);
      }
    });
    return box.showModal();
  }

  std::vector<QString> opened;
  std::vector<QString> boxes;

 private:
  std::function<void(const QString&)> previousOpen_;
  MessageBoxObserver previousObserver_;
};

// ---- Keys and modal results -------------------------------------------------------------------

struct KeyRow {
  const char* name;
  std::function<void(TAboutBox&)> act;
  std::optional<int> result;  // nothing: the box stays open
};

// gtest finds this by argument-dependent lookup and prints the row's name in failures; otherwise
// it would print the bytes of the struct.
void PrintTo(const KeyRow& row, std::ostream* out) {
  *out << row.name;
}

class AboutBoxKeys : public AboutBoxTest, public ::testing::WithParamInterface<KeyRow> {};

// Keys go to the box's window as the window system delivers them, to whatever has the focus.
void key(TAboutBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // windowHandle() is null until the native window exists, so this is for use during a showing.
  QTest::keyClick(box.windowHandle(), key, modifiers);
}

TEST_P(AboutBoxKeys, EndTheShowingOrLeaveItOpen) {
  const KeyRow& row = GetParam();
  TAboutBox& box = makeBox();
  // Focus and visibility have to be read inside the showing, since the box is hidden by the time
  // showModal returns.
  QWidget* focusAtStart = nullptr;
  bool visibleAfterAct = false;
  QWidget* focusAfterAct = nullptr;
  bool endedByAct = false;
  const int result = showAndRun(
      box,
      [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        focusAtStart = QApplication::focusWidget();
        row.act(box);
        visibleAfterAct = box.isVisible();
        focusAfterAct = QApplication::focusWidget();
      },
      &endedByAct);
  EXPECT_EQ(focusAtStart, okButton(box)) << "the showing starts with the focus on OK";
  // The result alone would prove nothing for rows that expect mrOk, because the helper's OK click
  // yields the same value. endedByAct tells the two apart: after an Enter that did nothing,
  // showModal would still return mrOk.
  if (row.result) {
    EXPECT_TRUE(endedByAct);
    EXPECT_EQ(result, *row.result);
  } else {
    EXPECT_FALSE(endedByAct) << "the box must stay open";
    EXPECT_TRUE(visibleAfterAct);
    EXPECT_EQ(focusAfterAct, okButton(box)) << "the focus stays on OK";
    EXPECT_EQ(result, mrOk) << "ended by the OK click after the row";
  }
  EXPECT_FALSE(box.isVisible()) << "hidden after the showing";
  EXPECT_TRUE(opened.empty());
}

// The last argument turns the row's name into the test's name; gtest takes letters, digits and
// underscores there and wants the names to be unique. A close request ends the showing with
// mrCancel, while Escape leaves it open, as OK is not a cancel button.
INSTANTIATE_TEST_SUITE_P(
    Rows, AboutBoxKeys,
    ::testing::Values(
        KeyRow{"ClickOnOk", [](TAboutBox& b) { QTest::mouseClick(okButton(b), Qt::LeftButton); },
               mrOk},
        KeyRow{"Enter", [](TAboutBox& b) { key(b, Qt::Key_Return); }, mrOk},
        KeyRow{"KeypadEnter", [](TAboutBox& b) { key(b, Qt::Key_Enter, Qt::KeypadModifier); },
               mrOk},
        KeyRow{"Space", [](TAboutBox& b) { key(b, Qt::Key_Space); }, mrOk},
        KeyRow{"ShiftEnterKeepsItOpen",
               [](TAboutBox& b) { key(b, Qt::Key_Return, Qt::ShiftModifier); }, std::nullopt},
        KeyRow{"CtrlEnterKeepsItOpen",
               [](TAboutBox& b) { key(b, Qt::Key_Return, Qt::ControlModifier); }, std::nullopt},
        KeyRow{"AltEnterKeepsItOpen", [](TAboutBox& b) { key(b, Qt::Key_Return, Qt::AltModifier); },
               std::nullopt},
        KeyRow{"EscKeepsItOpen", [](TAboutBox& b) { key(b, Qt::Key_Escape); }, std::nullopt},
        KeyRow{"TabKeepsTheFocusOnOk", [](TAboutBox& b) { key(b, Qt::Key_Tab); }, std::nullopt},
        // The window system's close request, as the close box, Alt+F4 and the window menu's
        // "Close" send it.
        KeyRow{"CloseBox", [](TAboutBox& b) { b.windowHandle()->close(); }, mrCancel}),
    [](const ::testing::TestParamInfo<KeyRow>& row) { return std::string(row.param.name); });

// ---- Showing ---------------------------------------------------------------------------------

TEST_F(AboutBoxTest, TheFirstShowingIsCentredAndLaterOnesKeepWhereTheUserLeftIt) {
  TMainStandIn& main = showMainStandIn();
  TAboutBox& box = makeBox();
  // Becomes null if the box is destroyed, so the comparison at the end also fails for a new box
  // that happens to get the same address.
  const QPointer<TAboutBox> first(&box);
  QRect firstFrame;
  showAndRun(box, [&] {
    firstFrame = box.frameGeometry();
    box.move(10, 20);
    box.windowHandle()->close();
  });
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centred on the whole screen, frame included, with whole-number division: a frame 298 wide on a
  // screen 800 wide starts at (800 - 298) / 2 = 251.
  EXPECT_EQ(firstFrame.topLeft(), QPoint(screen.x() + (screen.width() - firstFrame.width()) / 2,
                                         screen.y() + (screen.height() - firstFrame.height()) / 2));
  // Two more showings, so that a position kept just once would be noticed. Their steps leave the
  // box open and the helper's OK click ends them.
  for (int showing = 2; showing <= 3; ++showing) {
    QPoint position;
    QWidget* focus = nullptr;
    showAndRun(box, [&] {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
      position = box.pos();
      // The offscreen platform does not always hand the activation back to a window shown
      // again; the box's own focus is what it gives the keyboard to.
      focus = box.focusWidget();
    });
    EXPECT_EQ(position, QPoint(10, 20)) << "showing " << showing;
    EXPECT_EQ(focus, okButton(box)) << "showing " << showing;
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main)) << "the main window is active again";
  }
  EXPECT_EQ(first, AboutBox) << "the same box every time, kept between showings";
}

// What a window system is handed as a window's icon: the sizes X11 puts into _NET_WM_ICON (Qt
// tries 16 to 128 pixels when none is offered), drawn.
int drawnIconSizes(const QIcon& icon) {
  QList<QSize> sizes = icon.availableSizes();
  // Sizes can occur twice, so the count means something just as zero or more than zero. An icon
  // made from one 32-pixel pixmap offers 32 and gets the four sizes added, which counts 32 twice
  // and gives 5.
  sizes << QSize(16, 16) << QSize(32, 32) << QSize(64, 64) << QSize(128, 128);
  return static_cast<int>(std::count_if(
      sizes.begin(), sizes.end(), [&](const QSize& size) { return !icon.pixmap(size).isNull(); }));
}

TEST_F(AboutBoxTest, TheBoxsWindowHasNoIconWhileTheApplicationHasOne) {
  // The icon belongs to the whole application, so it is kept here and put back before the checks.
  const QIcon previous = QGuiApplication::windowIcon();
  QPixmap red(32, 32);
  red.fill(Qt::red);
  QGuiApplication::setWindowIcon(QIcon(red));
  TMainStandIn& main = showMainStandIn();
  TAboutBox& box = makeBox();
  QIcon shown;
  QIcon shownOnMain;
  showAndRun(box, [&] {
    shown = box.windowHandle()->icon();
    shownOnMain = main.windowHandle()->icon();
  });
  QGuiApplication::setWindowIcon(previous);
  EXPECT_GT(drawnIconSizes(shownOnMain), 0) << "other windows take the application's";
  // A null icon would be the application's again.
  EXPECT_FALSE(shown.isNull());
  EXPECT_EQ(drawnIconSizes(shown), 0) << "the box's window is handed an icon";
}

TEST_F(AboutBoxTest, TheMainWindowTakesNoInputWhileTheBoxIsShown) {
  TMainStandIn& main = showMainStandIn();
  TAboutBox& box = makeBox();
  // Starts as true so that a step which stops at its ASSERT makes the check below fail.
  bool mainEnabledMeanwhile = true;
  showAndRun(box, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    const QPoint centre = main.button->mapTo(&main, main.button->rect().center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, centre);
    QTest::keyClick(main.windowHandle(), Qt::Key_I, Qt::AltModifier);
    QTest::keyClick(main.windowHandle(), Qt::Key_Space);
    mainEnabledMeanwhile =
        !QApplication::activeModalWidget() || QApplication::activeModalWidget() != &box;
  });
  EXPECT_FALSE(mainEnabledMeanwhile) << "the box is the active modal window";
  EXPECT_EQ(main.presses, 0) << "no click or key reached the main window";
  EXPECT_TRUE(QTest::qWaitForWindowActive(&main)) << "the main window is active again";
  const QPoint centre = main.button->mapTo(&main, main.button->rect().center());
  // The same click now counts. This shows that the 0 above came from the blocking and not from a
  // click that missed the button.
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(main.presses, 1) << "and takes input again";
}

TEST_F(AboutBoxTest, TerminatingTheApplicationWhileTheBoxIsShownEndsTheShowingWithTwo) {
  TApplication::instance()->createForm(MainStandIn);
  TAboutBox& box = makeBox();
  // A value no showing is expected to return, so the check fails if showModal was not reached.
  int result = -1;
  // Terminate leaves every event loop, so it must happen inside the application's own run.
  later([&] {
    // Queued ahead of showModal, which blocks: the terminate then runs in the modal loop, nested
    // in the application's run.
    later([&] { TApplication::instance()->terminate(); });
    result = box.showModal();
  });
  // Starts the outer loop in which the first step fires; it returns after the terminate, before
  // the captured locals are read.
  TApplication::instance()->run(kShowDefault);
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(box.isVisible());
}

// ---- Clicks on the web address ----------------------------------------------------------------

struct ClickRow {
  const char* name;
  std::function<void(TLabel&)> act;
  size_t opens;
};

void PrintTo(const ClickRow& row, std::ostream* out) {
  *out << row.name;
}

class AboutBoxClicks : public AboutBoxTest, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(AboutBoxClicks, OpenTheAddressOnlyForAWholeClick) {
  TAboutBox& box = makeBox();
  int result = -1;
  result = showAndRun(box, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    GetParam().act(*webLink(box));
    EXPECT_EQ(box.modalResult(), mrNone) << "the box stays open";
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(opened.size(), GetParam().opens);
}

const QPoint kInside(3, 3);

INSTANTIATE_TEST_SUITE_P(
    Rows, AboutBoxClicks,
    ::testing::Values(
        ClickRow{"ClickOpensOnce",
                 [](TLabel& l) { QTest::mouseClick(&l, Qt::LeftButton, {}, kInside); }, 1},
        ClickRow{"DoubleClickOpensOnce",
                 [](TLabel& l) {
                   // As the window system delivers it: press, release, double-click, release.
                   QTest::mousePress(&l, Qt::LeftButton, {}, kInside);
                   QTest::mouseRelease(&l, Qt::LeftButton, {}, kInside);
                   // In a double-click the second press arrives as this event instead of a press.
                   // sendEvent delivers it before it returns, so the event can live on the stack.
                   QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(kInside),
                                           QPointF(l.mapToGlobal(kInside)), Qt::LeftButton,
                                           Qt::LeftButton, Qt::NoModifier);
                   QApplication::sendEvent(&l, &doubleClick);
                   QTest::mouseRelease(&l, Qt::LeftButton, {}, kInside);
                 },
                 1},
        ClickRow{"ReleasedOutsideOpensNothing",
                 [](TLabel& l) {
                   QTest::mousePress(&l, Qt::LeftButton, {}, kInside);
                   // Sent to the label itself, though the point lies 10 pixels beyond its right
                   // and bottom edges, as for a press that is dragged off.
                   QTest::mouseRelease(&l, Qt::LeftButton, {},
                                       QPoint(l.width() + 10, l.height() + 10));
                 },
                 0},
        ClickRow{"RightClickOpensNothing",
                 [](TLabel& l) { QTest::mouseClick(&l, Qt::RightButton, {}, kInside); }, 0},
        ClickRow{"TwoClicksOpenTwice",
                 [](TLabel& l) {
                   QTest::mouseClick(&l, Qt::LeftButton, {}, kInside);
                   // Waits 1000 ms before the second click, so that the two are not taken for a
                   // double-click.
                   QTest::mouseClick(&l, Qt::LeftButton, {}, kInside, 1000);
                 },
                 2}),
    [](const ::testing::TestParamInfo<ClickRow>& row) { return std::string(row.param.name); });

TEST_F(AboutBoxTest, AClickHandsOverTheBuildsWebAddressUnchanged) {
  TAboutBox& box = makeBox();
  EXPECT_EQ(webLink(box)->text(), QStringLiteral(QUILLON_WEB_ADDRESS));
  showAndRun(box, [&] { QTest::mouseClick(webLink(box), Qt::LeftButton, {}, kInside); });
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral(QUILLON_WEB_ADDRESS)});
}

struct CaptionRow {
  const char* name;
  QString caption;
  QString handedOver;
};

void PrintTo(const CaptionRow& row, std::ostream* out) {
  *out << row.name;
}

class AboutBoxCaptions : public AboutBoxTest, public ::testing::WithParamInterface<CaptionRow> {};

TEST_P(AboutBoxCaptions, AreHandedOverCutToTheirFirst255Characters) {
  TAboutBox& box = makeBox();
  webLink(box)->setText(GetParam().caption);
  showAndRun(box, [&] { QTest::mouseClick(webLink(box), Qt::LeftButton, {}, kInside); });
  // Guards the index below: with no address recorded, opened[0] would be out of range.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], GetParam().handedOver);
}

QString repeated(const char* piece, int times) {
  return QString::fromUtf8(piece).repeated(times);
}

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units

// The limit counts characters, not UTF-16 units. 254 letters and two emoji are 256 characters in
// 258 units; the cut leaves 254 letters and one emoji, which is 255 characters in 256 units. 255
// emoji stay whole at 510 units. Of the 400 digits 255 remain, ending in 4.
INSTANTIATE_TEST_SUITE_P(
    Rows, AboutBoxCaptions,
    ::testing::Values(
        CaptionRow{"BlanksPercentAndNonAsciiStayAsTheyAre",
                   QString::fromUtf8("https://bücher.example/a b/%41%zz?q=ä&x=1#Grüße"),
                   QString::fromUtf8("https://bücher.example/a b/%41%zz?q=ä&x=1#Grüße")},
        CaptionRow{"NoSchemeStaysWithoutOne", QStringLiteral("www.example.org"),
                   QStringLiteral("www.example.org")},
        CaptionRow{"Exactly255StaysWhole", repeated("a", 255), repeated("a", 255)},
        CaptionRow{"256LosesTheLast", repeated("a", 255) + QStringLiteral("b"), repeated("a", 255)},
        CaptionRow{"LongIsCutAt255", repeated("0123456789", 40),
                   repeated("0123456789", 26).left(255)},
        CaptionRow{"ACharacterOfTwoUnitsCountsOnceAndIsNotSplit",
                   repeated("a", 254) + kEmoji + kEmoji, repeated("a", 254) + kEmoji},
        CaptionRow{"255WideCharactersStayWhole", kEmoji.repeated(256), kEmoji.repeated(255)},
        CaptionRow{"EmptyIsHandedOverEmpty", QString(), QString()}),
    [](const ::testing::TestParamInfo<CaptionRow>& row) { return std::string(row.param.name); });

// ---- Texts, sizes and settings -----------------------------------------------------------------

struct Placed {
  const char* name;
  QRect designed;
};

// The controls with a fixed size; the labels size themselves and are checked apart.
const Placed kFixedControls[] = {
    {"Panel1", QRect(8, 8, 281, 161)},
    {"ProgramIcon", QRect(32, 16, 41, 41)},
    {"Image1", QRect(8, 96, 41, 49)},
    {"OKButton", QRect(111, 180, 75, 25)},
};

// A width or height of 0 means that the label takes it from its text. WebLink's 130 is the width
// at which it wraps.
const Placed kLabels[] = {
    {"ProductName", QRect(88, 16, 0, 0)},
    {"Version", QRect(88, 40, 0, 0)},
    {"Copyright", QRect(8, 80, 0, 0)},
    {"WebLink", QRect(56, 104, 130, 0)},
};

class AboutBoxLayout : public AboutBoxTest, public ::testing::WithParamInterface<int> {};

TEST_P(AboutBoxLayout, FollowsTheDesignScaledByTheTextHeight) {
  const QFont desktopFont = QApplication::font();
  QFont font = desktopFont;
  font.setPixelSize(GetParam());
  QApplication::setFont(font);
  const int textHeight = QFontMetrics(font).height();
  TAboutBox& box = makeBox();
  // Put back as soon as the box exists; the scale checked below therefore has to be the one fixed
  // at creation.
  QApplication::setFont(desktopFont);
  // The labels are sized to their texts at the first showing.
  showAndRun(box, [] {});
  const auto scale = [textHeight](int length) { return scaleToTextHeight(length, textHeight); };

  EXPECT_EQ(box.size(), QSize(scale(298), scale(213)));
  EXPECT_EQ(box.minimumSize(), box.size()) << "a dialog frame cannot be resized";
  EXPECT_EQ(box.maximumSize(), box.size());
  for (const Placed& placed : kFixedControls) {
    const QRect& d = placed.designed;
    EXPECT_EQ(control<QWidget>(box, placed.name)->geometry(),
              QRect(scale(d.x()), scale(d.y()), scale(d.width()), scale(d.height())))
        << placed.name;
  }
  for (const Placed& placed : kLabels) {
    const TLabel* label = control<TLabel>(box, placed.name);
    const QFontMetrics metrics = label->fontMetrics();
    EXPECT_EQ(label->pos(), QPoint(scale(placed.designed.x()), scale(placed.designed.y())))
        << placed.name;
    // Less than two lines: with a text height of 13 and a line spacing of 13 the label must stay
    // below 26.
    EXPECT_LT(label->height(), metrics.height() + metrics.lineSpacing())
        << placed.name << " is one line high";
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << placed.name << " fits";
    if (placed.designed.width() > 0) {
      // An address is one word: it wraps at the designed width or widens the label.
      EXPECT_EQ(label->width(),
                std::max(scale(placed.designed.width()), metrics.horizontalAdvance(label->text())))
          << placed.name << " wraps there";
    } else {
      EXPECT_EQ(label->size(), label->sizeHint()) << placed.name << " is sized to its text";
    }
    const QRect inPanel = label->geometry();
    EXPECT_TRUE(label->parentWidget()->rect().contains(inPanel)) << placed.name << " in the panel";
  }
}

TEST_F(AboutBoxTest, AnAddressWiderThanTheWrapWidthWidensTheLinkAndOneWithBlanksWraps) {
  TAboutBox& box = makeBox();
  // The labels get their sizes at the first showing, so the texts are changed after one.
  showAndRun(box, [] {});
  TLabel* link = webLink(box);
  const QFontMetrics metrics = link->fontMetrics();
  const QString word = QStringLiteral("https://www.example.org/a/rather/long/address?x=1&y=2");
  link->setText(word);
  EXPECT_GE(link->width(), metrics.horizontalAdvance(word)) << "not cut off";
  EXPECT_LT(link->height(), metrics.height() + metrics.lineSpacing()) << "still one line";
  link->setText(QStringLiteral("https://example.org/ ") + QStringLiteral("and on ").repeated(30));
  // The link does not narrow again for shorter words: it keeps the width of the long address, or
  // the designed 130 if that is larger.
  EXPECT_EQ(link->width(), std::max(130, metrics.horizontalAdvance(word)));
  EXPECT_GE(link->height(), metrics.height() + metrics.lineSpacing()) << "broken into lines";
}

// 11 pixels has the design's text height of 13; 22 pixels scales everything.
INSTANTIATE_TEST_SUITE_P(Fonts, AboutBoxLayout, ::testing::Values(11, 22),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "Font" + std::to_string(row.param) + "Pixels";
                         });

TEST_F(AboutBoxTest, HasTheTextsAndSettingsOfItsLayout) {
  TAboutBox& box = makeBox();
  EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
  EXPECT_EQ(box.position(), TForm::poScreenCenter);
  EXPECT_FALSE(box.isVisible()) << "made hidden";
  const Qt::WindowFlags flags = box.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Window types share bits, so the type is compared under the mask and not tested as a flag.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);

  EXPECT_EQ(control<TLabel>(box, "ProductName")->text(), QStringLiteral("Quillon"));
  EXPECT_EQ(control<TLabel>(box, "Version")->text(), QStringLiteral("Version " QUILLON_VERSION));
  EXPECT_EQ(control<TLabel>(box, "Copyright")->text(),
            QString::fromUtf8("\u00A9 2026 The Quillon project"));

  const TLabel* link = webLink(box);
  EXPECT_EQ(link->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(link->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->font().family(), box.font().family()) << "the box's font, underlined";
  EXPECT_EQ(link->font().pixelSize(), box.font().pixelSize());
  EXPECT_TRUE(link->wordWrap());
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

  const TButton* ok = okButton(box);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->modalResult(), mrOk);
  EXPECT_FALSE(ok->cancel());

  const TPanel* panel = control<TPanel>(box, "Panel1");
  EXPECT_EQ(panel->bevelOuter(), TPanel::bvLowered);
  EXPECT_EQ(panel->bevelInner(), TPanel::bvRaised);
  EXPECT_EQ(panel->bevelWidth(), 1);
  EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);

  for (const char* name : {"ProgramIcon", "Image1"}) {
    const TImage* image = control<TImage>(box, name);
    // The control measures 41, yet the picture keeps its 32; the detail test below relies on this
    // when it cuts the picture out.
    EXPECT_EQ(image->scaledPicture().naturalSize(), QSize(32, 32)) << name;
    EXPECT_GE(image->scaledPicture().renderWidths().size(), 4) << name << ": renders up to 4x";
    EXPECT_TRUE(image->stretch()) << name;
    EXPECT_TRUE(image->transparent()) << name;
  }
  EXPECT_NE(control<TImage>(box, "ProgramIcon")->scaledPicture().pixmap(1).toImage(),
            control<TImage>(box, "Image1")->scaledPicture().pixmap(1).toImage())
      << "the program's picture and the maker's logo are two pictures";
}

// ---- Pictures ---------------------------------------------------------------------------------

// A picture file drawn over a background, as the control shows it.
QImage overBackground(const QImage& picture, QColor background) {
  // Has the picture's size and starts as plain background, so half-transparent pixels blend with
  // the same colour as in the control.
  QImage canvas(picture.size(), QImage::Format_ARGB32);
  canvas.fill(background);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, picture);
  return canvas;
}

TEST_F(AboutBoxTest, ItsLabelsAreSizedToTheirTextsAtTheFirstShowingAndNotBefore) {
  // The one-line labels' sizes in the layout, which no text fits exactly (the wrapped link keeps
  // its designed width).
  const Placed designed[] = {{"ProductName", QRect(88, 16, 40, 13)},
                             {"Version", QRect(88, 40, 70, 13)},
                             {"Copyright", QRect(8, 80, 150, 13)}};
  TAboutBox& box = makeBox();
  for (const Placed& placed : designed) {
    // Compared without scaling, so the test's default font has to give the layout's own text
    // height.
    EXPECT_EQ(control<TLabel>(box, placed.name)->geometry(), placed.designed)
        << placed.name << " as designed while the box is hidden";
  }
  std::vector<QRect> shown;
  showAndRun(box, [&] {
    for (const Placed& placed : designed) {
      shown.push_back(control<TLabel>(box, placed.name)->geometry());
    }
  });
  // If the step did not run, the vector is empty and the loop below would check nothing.
  ASSERT_EQ(shown.size(), std::size(designed));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const TLabel* label = control<TLabel>(box, designed[i].name);
    EXPECT_NE(shown[i], designed[i].designed) << designed[i].name << " sized when shown";
    EXPECT_GE(shown[i].width(), label->fontMetrics().horizontalAdvance(label->text()))
        << designed[i].name << " fits its text";
  }
}

TEST_F(AboutBoxTest, ThePicturesAreDecodedAtTheFirstShowingAndNotBefore) {
  TAboutBox& box = makeBox();
  const TImage* icon = control<TImage>(box, "ProgramIcon");
  const TImage* logo = control<TImage>(box, "Image1");
  EXPECT_TRUE(icon->scaledPicture().decodedRenders().isEmpty()) << "the box is hidden";
  EXPECT_TRUE(logo->scaledPicture().decodedRenders().isEmpty()) << "the box is hidden";
  QList<int> iconRenders;
  QList<int> logoRenders;
  showAndRun(box, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Paints at once instead of waiting for a paint event, so that the renders read next have been
    // decoded.
    box.repaint();
    iconRenders = icon->scaledPicture().decodedRenders();
    logoRenders = logo->scaledPicture().decodedRenders();
  });
  // 32 layout units in screen pixels: 48 at a ratio of 1.5, 64 at 2.
  const int width = static_cast<int>(std::lround(32 * box.devicePixelRatioF()));
  const QList<int> widths = icon->scaledPicture().renderWidths();
  // The narrowest render that is not smaller than needed. The search relies on ascending widths
  // with at least one that is wide enough.
  const int render = *std::lower_bound(widths.cbegin(), widths.cend(), width);
  EXPECT_EQ(iconRenders, QList<int>({render})) << "only the render for the screen's pixel ratio";
  EXPECT_EQ(logoRenders, QList<int>({render}));
}

// Run again at QT_SCALE_FACTOR 1.5 and 2 (tests/ui/CMakeLists.txt): at every ratio each picture
// is drawn from the picture rendered at the size it takes on the screen, not from the 32-pixel
// one scaled up.
TEST_F(AboutBoxTest, ThePicturesHaveTheDetailOfTheirSizeOnTheScreen) {
  TAboutBox& box = makeBox();
  const qreal ratio = box.devicePixelRatioF();
  const int width = static_cast<int>(std::lround(32 * ratio));
  const QString sources = QStringLiteral(QUILLON_SOURCE_DIR);
  struct Shown {
    const char* control;
    QString renders;  // the files that scripts/render-icons makes from the drawing
  };
  for (const Shown& shown :
       {Shown{"ProgramIcon", sources + QStringLiteral("/packaging/icons/quillon-%1.png")},
        Shown{"Image1", sources + QStringLiteral("/ui/about/logo/%1.png")}}) {
    TImage* image = control<TImage>(box, shown.control);
    // Draws the control into an image without showing the box, at the screen's pixel ratio.
    const QImage drawn = image->grab().toImage();
    // 41 units are 62 pixels at 1.5, as 61.5 is rounded up, and 82 at 2.
    ASSERT_EQ(drawn.width(), static_cast<int>(std::lround(41 * ratio))) << shown.control;
    // What shows beneath the picture: the control's bottom-right corner, outside the picture.
    const QColor background = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
    const QImage picture = drawn.copy(0, 0, width, width);

    const QImage sharp = overBackground(QImage(shown.renders.arg(width), "png"), background);
    // A file that cannot be read gives a null image of width 0, which stops the test here.
    ASSERT_EQ(sharp.width(), width) << shown.control << ": a render of " << width << " pixels";
    const QImage small(shown.renders.arg(32), "png");
    // What the control would look like if it enlarged the 32-pixel render.
    const QImage blurred = overBackground(
        small.scaled(width, width, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), background);

    const Difference fromSharp = differenceOf(picture, sharp);
    EXPECT_LE(fromSharp.largest, 2) << shown.control << " at " << ratio << "x";
    // At a ratio of 1 the picture is 32 pixels wide, so the enlarged render would equal the sharp
    // one.
    if (ratio > 1) {
      const Difference fromBlurred = differenceOf(picture, blurred);
      // The factor asks for a clear distance and the + 1 covers an exact match: with a sharp mean
      // of 0 the enlarged one must exceed 1, with 0.5 it must exceed 3.
      EXPECT_GT(fromBlurred.mean, 4 * fromSharp.mean + 1)
          << shown.control << " at " << ratio << "x: the 32-pixel picture scaled up";
    }
  }
}

}  // namespace
}  // namespace quillon::test
