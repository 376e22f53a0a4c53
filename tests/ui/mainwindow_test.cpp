/*
 * Drives the main window with key, mouse and drop events and checks what it shows and what it does
 * to files on disk. MainWindowTest prepares each test with new forms, a temporary folder, a fixed
 * time zone and fixed formats, and puts the process-wide state back afterwards. A test usually
 * stamps a file with file(), loads it with start() or drop(), edits with type() and writes with
 * pressGetIt(); lastWrite() and isHeld() then look at the file from outside the window. Forms,
 * openedFile and the hooks are globals, so these tests cannot run side by side in one process.
 * Further helpers compare icons and the drawn order of right-to-left names.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGlyphRun>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/services.h"
#include "stamp/localeformats.h"
#include "stamp/localtime.h"
#include "stamp/stampfile.h"
#include "tests/stamp/civiltime_print.h"
#include "ui/about/about.h"
#include "ui/icon.h"
#include "ui/main/filenames.h"
#include "ui/main/main.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Compared whole with the text of the box, which arrives as UTF-8, so this file must be compiled
// with UTF-8 literals.
constexpr char kLoadFailure[] = "Ungültiges Argument für Datumskodierung.";

// The access time the tests give every file, to see that nothing touches it.
constexpr time_t kAccessTime = 1'600'000'000;

// A local time, as the file manager shows it, by the zone rules the tool itself writes with.
void setLastWrite(const std::string& path, const CivilTime& t) {
  // Fails when t has no instant in the zone. The assertions here leave only this function, not the
  // calling test.
  const std::optional<std::int64_t> instant = instantOfLocalTime(t, std::nullopt);
  ASSERT_TRUE(instant.has_value());
  // utimensat() takes the access time first and the modification time second.
  const struct timespec times[2] = {{kAccessTime, 0}, {static_cast<time_t>(*instant), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct stat statOf(const std::string& path) {
  // Zeroed so that a failed stat() still returns defined values. The check is an EXPECT because
  // ASSERT can't be used in a function that returns a value.
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// Read back with the C library alone, apart from the tool's own conversion.
CivilTime lastWrite(const std::string& path) {
  const struct stat status = statOf(path);
  struct tm fields {};
  // localtime_r() need not read TZ by itself; the tzset() in SetUp() has to come first. tm_year
  // counts from 1900 and tm_mon from 0, hence the additions below.
  localtime_r(&status.st_mtim.tv_sec, &fields);
  return {static_cast<std::uint16_t>(fields.tm_year + 1900),
          static_cast<std::uint16_t>(fields.tm_mon + 1),
          static_cast<std::uint16_t>(fields.tm_mday),
          static_cast<std::uint16_t>(fields.tm_hour),
          static_cast<std::uint16_t>(fields.tm_min),
          static_cast<std::uint16_t>(fields.tm_sec)};
}

// Asks by trying: if the file can be held a second time, nobody held it, and the probe lets go
// again at once. A refusal counts as held, so ask this only of a file that could otherwise be
// opened.
bool isHeld(const std::string& path) {
  const FileHandle probe = holdFile(path);
  releaseFile(probe);
  return probe == -1;
}

// A file URI with every byte but the unreserved ones and '/' escaped.
std::string fileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      // The high half of the byte comes first: 0xE9 becomes "%E9", and a blank becomes "%20".
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

// Bytes that are no UTF-8 turn into U+FFFD here, so the result serves for comparing with shown
// text and not for naming a file.
QString utf8(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The marks that steer bidirectional text unseen (LRM, RLM, ALM, LRE ... RLO, LRI ... PDI).
bool isBidiControl(QChar c) {
  // One UTF-16 unit is enough, as each of these marks lies below U+10000.
  const char16_t u = c.unicode();
  return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
         (u >= 0x2066 && u <= 0x2069);
}

// Shared ground for the window tests. Everything it changes outside itself is saved in SetUp() and
// put back in TearDown(), so a new global setting needs a line in both.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An unset TZ leaves savedZone_ without a value, so that TearDown() can tell it from one that
    // was set but empty.
    if (const char* zone = getenv("TZ")) {
      savedZone_ = zone;
    }
    setenv("TZ", "Europe/Berlin", 1);
    // Without this the C library could go on using the zone it read before.
    tzset();
    savedFormats_ = localeFormats;
    localeFormats = LocaleFormats{};
    // The slash stands for dateSep, so 17 December 2024 reads "17.12.2024". The texts expected
    // throughout the tests depend on these settings, not on the machine's locale.
    localeFormats.dateShortPattern = "dd/mm/yyyy";
    localeFormats.dateSep = ".";
    localeFormats.timeSep = ":";
    localeFormats.timeLongPattern = timePatternOf(true, false, false);

    std::string pattern = (fs::temp_directory_path() / "quillon-ui-XXXXXX").string();
    // mkdtemp() writes the final name over the X's, so it needs the string's own writable buffer.
    // On failure the path stays empty and the test stops here.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;

    // A message box waits for an answer, so the observer gives it one, after noting the text for
    // the test. It relies on the box having an OK button, as button() returns null otherwise.
    previousObserver_ = setMessageBoxObserver([this](QMessageBox& box) {
      boxes.push_back(box.text().toStdString());
      box.button(QMessageBox::Ok)->click();
    });
    // Counts instead of sounding, since a refused edit shows itself by a beep alone.
    previousBeep_ = setBeepHook([this](Bell) { ++beeps; });
    TApplication& application = *TApplication::instance();
    application.createForm(Form1);
    application.createForm(AboutBox);
    // As the program does (app/main.cpp).
    application.setWindowIconOnceShown(programIcon);
  }

  // The application is halted first, while the hooks still point to this object. They must be put
  // back before the object goes, because both capture this.
  void TearDown() override {
    TApplication::instance()->halt();
    TApplication::instance()->setWindowIconOnceShown(nullptr);
    QApplication::setWindowIcon(QIcon());
    // A test may end with its file still held. The hold is released and the handle reset so that
    // the next test doesn't start with it.
    releaseFile(openedFile);
    openedFile = 0;
    setProgramArguments(std::vector<std::string>{});
    setBeepHook(previousBeep_);
    setMessageBoxObserver(previousObserver_);
    localeFormats = savedFormats_;
    std::error_code ignored;
    // Full rights for the owner, so that the folder can be emptied whatever a test did to its
    // mode. The error_code overloads keep a failed clean-up from throwing out of TearDown().
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Makes the C library take up the restored zone.
    tzset();
  }

  std::string file(const std::string& name, const CivilTime& written, mode_t mode = 0644) {
    const std::string path = (dir_ / name).string();
    // The unnamed stream closes at the end of this statement, so the contents are on the file
    // before its times are set. A later write would move the modification time again.
    std::ofstream(path, std::ios::binary) << "contents of " << name;
    // Set apart from the creation, because the umask would otherwise cut bits from the mode.
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    setLastWrite(path, written);
    return path;
  }
  std::string pathIn(const std::string& name) const { return (dir_ / name).string(); }

  // Shows the window as the application's run does, with these program arguments.
  void start(std::vector<std::string> arguments = {}) {
    // Stored before the window is shown, as showing it is what loads the file. The tests read the
    // result as soon as start() returns.
    setProgramArguments(std::move(arguments));
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Form1->activateWindow();
    // Keys and focus checks need the active window, and activation can arrive later than the first
    // painting.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  }

  // Offers the window a drop of the uri-list and runs its handler; true when the window took it.
  bool drop(const std::string& uriList) {
    // Must outlive both events below, which keep only a pointer to it.
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 QByteArray(uriList.data(), static_cast<qsizetype>(uriList.size())));
    // The events go straight to Form1, so this point selects no control; DropPlace covers the way
    // through the window.
    const QPoint where(200, 40);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &enter);
    // A window that refuses the drag doesn't get the drop either, as in a real drag.
    if (!enter.isAccepted()) {
      return false;
    }
    QDropEvent dropped(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &dropped);
    // Lets work queued by the drop finish, so that the caller sees its outcome.
    QCoreApplication::processEvents();
    return dropped.isAccepted();
  }

  template <class Control>
  Control& control(const char* name) const {
    Control* found = Form1->findChild<Control*>(QString::fromLatin1(name));
    // The caller gets a reference, which can't be null, so a wrong name or type ends the test by
    // an exception.
    if (found == nullptr) {
      throw std::runtime_error(std::string("no control ") + name);
    }
    return *found;
  }
  QString text(const char* name) const {
    // Looks for a label first and falls back to an edit, so one call serves both; a name that
    // belongs to neither throws in control().
    if (const auto* label = Form1->findChild<TLabel*>(QString::fromLatin1(name))) {
      return label->text();
    }
    return control<TEdit>(name).text();
  }
  // What the path label reads: its text without the marks that lay it out left to right. The
  // line must start with a left-to-right mark and every part between the slashes must be
  // embedded left to right; no other bidirectional control may be left in it.
  QString labelReads() const {
    const QString laidOut = control<TLabel>("Label1").text();
    EXPECT_TRUE(laidOut.startsWith(QChar(0x200E)))
        << "no left-to-right mark first in " << laidOut.toStdString();
    // For "/tmp/a" the label holds U+200E, "/", U+202A "tmp" U+202C, "/", U+202A "a" U+202C.
    // Without the first mark the split gives an empty part and two embedded ones, and joining
    // their insides gives "/tmp/a" again.
    QStringList parts = laidOut.mid(1).split(u'/');
    for (QString& part : parts) {
      // A path that starts with a slash, or has two in a row, has empty parts, which carry no
      // marks.
      if (part.isEmpty()) {
        continue;
      }
      EXPECT_TRUE(part.size() >= 2 && part.front() == QChar(0x202A) && part.back() == QChar(0x202C))
          << "a part not embedded left to right in " << laidOut.toStdString();
      part = part.mid(1, part.size() - 2);
      EXPECT_FALSE(std::any_of(part.begin(), part.end(), isBidiControl))
          << "a bidirectional control left in " << laidOut.toStdString();
    }
    return parts.join(u'/');
  }
  // In the order original date, original time, new date, new time.
  std::vector<QString> fieldTexts() const {
    return {text("Edit1"), text("Edit2"), text("Edit3"), text("Edit4")};
  }
  void type(const char* name, const QString& value) {
    TEdit& edit = control<TEdit>(name);
    edit.setFocus(Qt::TabFocusReason);
    // Selected so that the first key replaces the old text instead of adding to it.
    edit.selectAll();
    QTest::keyClicks(&edit, value);
  }
  // The key goes where the user's would: to the focused control of the active window (once an
  // error box has given the activation back).
  QWidget* keyTarget() const {
    // Falls back to the window itself when no control has the focus, since keyClick() needs a
    // widget.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
    return Form1->focusWidget() != nullptr ? Form1->focusWidget() : Form1;
  }
  // Alt+G comes from the "&" in the button's caption "&Get it!", so the test also depends on that
  // caption.
  void pressGetIt() { QTest::keyClick(keyTarget(), Qt::Key_G, Qt::AltModifier); }

  const std::vector<QString> startTexts{QStringLiteral("######"), QStringLiteral("######"),
                                        QStringLiteral("******"), QStringLiteral("******")};
  // The texts of all the boxes shown since SetUp(), oldest first; its size is the number of failed
  // loads.
  std::vector<std::string> boxes;
  int beeps = 0;

 private:
  // No value means that TZ was unset before the test.
  std::optional<std::string> savedZone_;
  LocaleFormats savedFormats_;
  fs::path dir_;
  MessageBoxObserver previousObserver_;
  std::function<void(Bell)> previousBeep_;
};

// Looks at the forms as created, without start(), so no load and no resize has touched them yet.
TEST_F(MainWindowTest, TheLayoutHasTheDesignedControlsTextsAndSettings) {
  struct Expected {
    const char* name;
    QRect geometry;
    const char* accessibleName;
  };
  const Expected edits[] = {{"Edit1", {96, 64, 121, 21}, "Original date"},
                            {"Edit2", {240, 64, 121, 21}, "Original time"},
                            {"Edit3", {96, 96, 121, 21}, "New date"},
                            {"Edit4", {240, 96, 121, 21}, "New time"}};
  for (const Expected& e : edits) {
    TEdit& edit = control<TEdit>(e.name);
    EXPECT_EQ(edit.geometry(), e.geometry) << e.name;
    EXPECT_EQ(edit.accessibleName(), QString::fromLatin1(e.accessibleName)) << e.name;
  }
  EXPECT_TRUE(control<TEdit>("Edit1").isReadOnly());
  EXPECT_TRUE(control<TEdit>("Edit2").isReadOnly());
  EXPECT_FALSE(control<TEdit>("Edit3").isReadOnly());
  EXPECT_FALSE(control<TEdit>("Edit4").isReadOnly());
  // The original pair is painted in the button colour, which marks it as not editable.
  EXPECT_EQ(control<TEdit>("Edit1").palette().color(QPalette::Base),
            control<TEdit>("Edit1").palette().color(QPalette::Button));

  const Expected buttons[] = {{"BitBtn3", {16, 8, 105, 25}, "Get it!"},
                              {"BitBtn1", {144, 8, 105, 25}, "Exit"},
                              {"BitBtn2", {272, 8, 105, 25}, "Info"}};
  for (const Expected& e : buttons) {
    TBitBtn& button = control<TBitBtn>(e.name);
    EXPECT_EQ(button.geometry(), e.geometry) << e.name;
    EXPECT_EQ(button.parentWidget(), &control<TPanel>("Panel1")) << e.name;
    EXPECT_EQ(button.accessibleName(), QString::fromLatin1(e.accessibleName)) << e.name;
    EXPECT_FALSE(button.isDefault()) << e.name;
    // Only the Exit button answers Esc, and no button is the default one; the tests for closing
    // and for Enter build on this.
    EXPECT_EQ(button.cancel(), std::string(e.name) == "BitBtn1") << e.name;
  }
  EXPECT_EQ(control<TBitBtn>("BitBtn3").text(), QStringLiteral("&Get it!"));
  EXPECT_EQ(control<TBitBtn>("BitBtn1").text(), QStringLiteral("&Exit"));
  EXPECT_EQ(control<TBitBtn>("BitBtn2").text(), QStringLiteral("&Info"));

  EXPECT_EQ(control<TLabel>("Label1").pos(), QPoint(24, 16));
  EXPECT_EQ(control<TLabel>("Label2").pos(), QPoint(24, 64));
  EXPECT_EQ(control<TLabel>("Label3").pos(), QPoint(24, 96));
  EXPECT_EQ(text("Label1"), QStringLiteral("No opened File"));
  EXPECT_EQ(text("Label2"), QStringLiteral("Original:"));
  EXPECT_EQ(text("Label3"), QStringLiteral("Edit:"));
  EXPECT_TRUE(control<TLabel>("Label1").font().bold());
  EXPECT_FALSE(control<TLabel>("Label2").font().bold());
  EXPECT_EQ(control<TLabel>("Label2").accessibleName(), QStringLiteral("Original"));
  EXPECT_EQ(control<TLabel>("Label3").accessibleName(), QStringLiteral("Edit"));
  // The panel shows no text of its own to check against, so the test asks only that a screen
  // reader gets some name.
  EXPECT_FALSE(control<TPanel>("Panel1").accessibleName().isEmpty());
  EXPECT_EQ(fieldTexts(), startTexts);

  EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Quillon"));
  EXPECT_EQ(Form1->size(), QSize(396, 182));
  EXPECT_EQ(Form1->position(), TForm::poDefaultPosOnly);
  EXPECT_TRUE(Form1->windowIcon().isNull()) << "the icon comes once the window is on the screen";
  // The panel stands on the lower edge: 182 - 41 = 141.
  EXPECT_EQ(control<TPanel>("Panel1").geometry(), QRect(0, 141, 396, 41));
  EXPECT_EQ(control<TPanel>("Panel1").focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowTest, TheWindowIconOffersTheDecorationSizesEachDrawnFromItsOwnRender) {
  start({});
  // Waited for because the icon is set only after the window has appeared.
  ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->windowIcon().isNull(); }));
  const QIcon icon = Form1->windowIcon();
  // The same cache key means the same icon, so the native window got this one and not a copy built
  // apart.
  EXPECT_EQ(icon.cacheKey(), Form1->windowHandle()->icon().cacheKey()) << "the window has it";
  EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(24, 24), QSize(32, 32),
                                                 QSize(48, 48), QSize(64, 64)}))
      << "X11 puts every size offered into the window's property";
  // QUILLON_SOURCE_DIR has to be defined by the build as a string literal, or the two parts don't
  // join.
  const QString renders = QStringLiteral(QUILLON_SOURCE_DIR "/packaging/icons/quillon-%1.png");
  // At 2x a 32-pixel decoration takes the 64-pixel render, not the 32-pixel one scaled up.
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    const QPixmap drawn = icon.pixmap(QSize(32, 32), ratio);
    const int width = static_cast<int>(32 * ratio);
    EXPECT_EQ(drawn.size(), QSize(width, width)) << "at " << ratio << "x";
    EXPECT_EQ(drawn.devicePixelRatio(), ratio);
    // Compared as the screen gets them (premultiplied), at one pixel ratio.
    QImage shown = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(1);
    EXPECT_EQ(
        shown,
        QImage(renders.arg(width), "png").convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << "at " << ratio << "x";
  }
}

// Icon theme folders of their own for one test: `install` puts a plain red program icon into
// the hicolor theme of one of them, at the sizes given.
class IconThemeFolders {
 public:
  QString folder(const QString& name) const { return root_.filePath(name); }
  void install(const QString& name, const QList<int>& sizes) const {
    for (const int size : sizes) {
      // Both "%1" are replaced by the size, so 48 gives "hicolor/48x48/apps".
      const QString apps = folder(name) + QStringLiteral("/hicolor/%1x%1/apps").arg(size);
      QDir().mkpath(apps);
      QImage red(size, size, QImage::Format_ARGB32);
      red.fill(Qt::red);
      // The file name is the name the program's lookup has to use; a change there needs the same
      // change here.
      EXPECT_TRUE(red.save(apps + QStringLiteral("/org.quillon.Quillon.png"), "png"));
    }
  }

 private:
  // Removes the folders with the object, so the object must live until the last lookup in them.
  QTemporaryDir root_;
};

// Folders are not merged. "user" offers 48 and "system" 16, 32 and 256, yet the result holds 48
// alone, as the search ends at the first folder with an icon in it.
TEST(ProgramIcon, TheInstalledIconIsFoundByNameInTheFirstThemeFolderThatHasIt) {
  const IconThemeFolders folders;
  folders.install(QStringLiteral("user"), {48});
  folders.install(QStringLiteral("system"), {16, 32, 256});
  // Folders of the theme that hold no icon of ours count for nothing.
  QDir().mkpath(folders.folder(QStringLiteral("user")) + QStringLiteral("/hicolor/64x64/apps"));
  EXPECT_EQ(installedIconFiles({folders.folder(QStringLiteral("missing")),
                                folders.folder(QStringLiteral("user")),
                                folders.folder(QStringLiteral("system"))}),
            (QMap<int, QString>{
                {48, folders.folder(QStringLiteral("user")) +
                         QStringLiteral("/hicolor/48x48/apps/org.quillon.Quillon.png")}}));
  EXPECT_EQ(installedIconFiles({folders.folder(QStringLiteral("system"))}).keys(),
            QList<int>({16, 32, 256}));
  EXPECT_TRUE(installedIconFiles({folders.folder(QStringLiteral("missing"))}).isEmpty());
}

// The red test image tells an installed icon from the program's own renders.
TEST(ProgramIcon, IsTheInstalledIconWhereThereIsOne) {
  const IconThemeFolders folders;
  folders.install(QStringLiteral("system"), {32, 64});
  // The search paths belong to the whole process, so they are put back right after the one call
  // that needs them and before any check.
  const QStringList previous = QIcon::themeSearchPaths();
  QIcon::setThemeSearchPaths({folders.folder(QStringLiteral("system"))});
  const QIcon icon = programIcon();
  QIcon::setThemeSearchPaths(previous);
  // 32 pixels at ratio 2 give an image 64 pixels wide, so (32, 32) lies in its middle.
  EXPECT_EQ(icon.pixmap(QSize(32, 32), 2.0).toImage().pixelColor(32, 32), QColor(Qt::red));
  EXPECT_EQ(icon.availableSizes().size(), 5) << "still only the decoration sizes";
}

TEST_F(MainWindowTest, TheLabelOfThePathStillReadsThePathToAScreenReader) {
  // A fixed name would hide the path that the label shows.
  start({file("a.txt", {2024, 12, 17, 14, 30, 58})});
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(&control<TLabel>("Label1"));
  ASSERT_NE(label, nullptr);
  // Compared with the plain path, so the marks that lay out the label must not reach the
  // accessible name.
  EXPECT_EQ(label->text(QAccessible::Name), utf8(pathIn("a.txt")));
}

// A start without a file is no error: no box appears, and only the attempt to write beeps.
TEST_F(MainWindowTest, WithoutAnArgumentTheStartTextsStayAndGetItBeeps) {
  start();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(text("Label1"), QStringLiteral("No opened File"));
  EXPECT_EQ(fieldTexts(), startTexts);
  // After a start -1 means that no file is held, whereas TearDown() leaves 0; the check thus sees
  // that this start set it.
  EXPECT_EQ(openedFile, -1);
  EXPECT_TRUE(Form1->acceptsFileDrops());
  pressGetIt();
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, AnEmptyArgumentIsPassedOverForTheNextOne) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({"", path});
  EXPECT_EQ(labelReads(), utf8(path));
  // The shown date ends with a blank, which the expected texts carry along.
  EXPECT_EQ(text("Edit1"), QStringLiteral("17.12.2024 "));
}

// The file is stamped with second 59 and shown with 58, because the tool works in steps of two
// seconds.
TEST_F(MainWindowTest, ALoadShowsThePathAndTheStampTwiceAndHoldsTheFile) {
  const std::string path = file("a b.txt", {2024, 12, 17, 14, 30, 59});
  start({path});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(labelReads(), utf8(path));
  EXPECT_EQ(fieldTexts(),
            (std::vector<QString>{QStringLiteral("17.12.2024 "), QStringLiteral("14:30:58"),
                                  QStringLiteral("17.12.2024 "), QStringLiteral("14:30:58")}))
      << "an odd second is shown as the even one before it";
  // The handle tells that the window has a file, and isHeld() that the file is really barred to a
  // second holder.
  EXPECT_GT(openedFile, 0);
  EXPECT_TRUE(isHeld(path));
  EXPECT_EQ(QApplication::focusWidget(), &control<TEdit>("Edit3"));
  // The new date is selected whole, so typing replaces it at once.
  EXPECT_EQ(control<TEdit>("Edit3").selectedText(), QStringLiteral("17.12.2024 "));
}

// Both edits must reach the file, 23:59:59 as 23:59:58, while the contents, the access time and
// the original pair stay as they were.
TEST_F(MainWindowTest, GetItWritesExactlyTheTypedValueAndTheOriginalFieldsKeepTheLoadedStamp) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  type("Edit3", QStringLiteral("29.02.2000"));
  type("Edit4", QStringLiteral("23:59:59"));
  pressGetIt();
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(lastWrite(path), (CivilTime{2000, 2, 29, 23, 59, 58})) << "on the 2-second grid";
  EXPECT_EQ(statOf(path).st_mtim.tv_nsec, 0);
  EXPECT_EQ(statOf(path).st_atim.tv_sec, kAccessTime);
  // Read only after the access time was checked, since reading may itself move that time.
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "contents of a.txt");
  EXPECT_EQ(text("Edit1"), QStringLiteral("17.12.2024 "));
  EXPECT_EQ(text("Edit2"), QStringLiteral("14:30:58"));
  EXPECT_EQ(text("Edit3"), QStringLiteral("29.02.2000"));
  EXPECT_TRUE(isHeld(path)) << "the same file stays held";
}

// The shown date with its trailing blank has to parse again as it stands. The odd second is lost:
// 59 was loaded, 58 shown and 58 written.
TEST_F(MainWindowTest, GetItWithTheUneditedTextsWritesTheLoadedStampBack) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 59});
  start({path});
  pressGetIt();
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(lastWrite(path), (CivilTime{2024, 12, 17, 14, 30, 58}));
}

// One pair of texts to type that must not be written, either because it doesn't parse or because
// it lies outside the allowed range.
struct EditRow {
  const char* name;
  const char* date;
  const char* time;
};

class RefusedEdit : public MainWindowTest, public ::testing::WithParamInterface<EditRow> {};

// The typed text must stay in the field so that the user can correct it, and the file must stay
// held so that a second attempt can write.
TEST_P(RefusedEdit, BeepsOnceAndChangesNothing) {
  const EditRow& row = GetParam();
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  type("Edit3", QString::fromUtf8(row.date));
  type("Edit4", QString::fromUtf8(row.time));
  pressGetIt();
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(boxes.empty()) << "the window shows no message of its own";
  EXPECT_EQ(lastWrite(path), (CivilTime{2024, 12, 17, 14, 30, 58}));
  EXPECT_EQ(text("Edit1"), QStringLiteral("17.12.2024 "));
  EXPECT_EQ(text("Edit3"), QString::fromUtf8(row.date));
  EXPECT_TRUE(isHeld(path));
}

// The two year rows sit right at the ends of the range: 31.12.1979 23:59:58 is the last two-second
// step before 1980, and 01.01.2100 00:00:00 the first after 2099. 2024 is a leap year, so February
// ends on the 29th and the 30th fails.
INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedEdit,
    ::testing::Values(EditRow{"TextThatDoesNotParse", "gestern", "14:30:58"},
                      EditRow{"TimeThatDoesNotParse", "17.12.2024", "25:00:00"},
                      EditRow{"NoSuchDay", "30.02.2024", "14:30:58"},
                      EditRow{"YearBefore1980", "31.12.1979", "23:59:58"},
                      EditRow{"YearAfter2099", "01.01.2100", "00:00:00"}),
    [](const ::testing::TestParamInfo<EditRow>& row) { return std::string(row.param.name); });

// Says what the path leads to; the test body builds it, because the temporary folder does not
// exist yet when the rows are made.
enum class Named { missingFile, folder, readOnlyFile, fileHeldAlready, relativeMissingPath };

struct FailedLoadRow {
  const char* name;
  Named named;
};

class FailedLoad : public MainWindowTest, public ::testing::WithParamInterface<FailedLoadRow> {};

// The five cases fail for different reasons but must look alike: one box, the path in the label,
// the start texts kept and no file held.
TEST_P(FailedLoad, ShowsTheErrorBoxAndThePathAndLeavesTheFieldsAlone) {
  std::string path;
  // Stays -1 unless the case makes a hold of its own; releaseFile() below gets it either way.
  FileHandle otherHold = -1;
  switch (GetParam().named) {
    case Named::missingFile:
      path = pathIn("missing.txt");
      break;
    case Named::folder:
      path = pathIn("folder");
      fs::create_directory(path);
      break;
    case Named::readOnlyFile:
      // The mode 0444 is applied after the contents were written, so the file exists but forbids
      // writing.
      path = file("ro.txt", {2024, 1, 2, 3, 4, 6}, 0444);
      break;
    case Named::fileHeldAlready:
      path = file("held.txt", {2024, 1, 2, 3, 4, 6});
      // The test holds the file itself, so the window's own attempt has to fail although both are
      // in one process.
      otherHold = holdFile(path);
      ASSERT_GT(otherHold, 0);
      break;
    case Named::relativeMissingPath:
      path = "no/such/file.txt";
      break;
  }
  start({path});
  // Released only after start(), by which time the load has already failed.
  releaseFile(otherHold);
  EXPECT_EQ(boxes, std::vector<std::string>{kLoadFailure});
  EXPECT_EQ(labelReads(), utf8(path));
  EXPECT_EQ(fieldTexts(), startTexts);
  EXPECT_EQ(openedFile, -1);
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form1->acceptsFileDrops()) << "registered before the load";
  // The window works on: a drop loads a file.
  const std::string other = file("other.txt", {2010, 6, 1, 8, 0, 0});
  EXPECT_TRUE(drop(fileUri(other) + "\r\n"));
  EXPECT_EQ(labelReads(), utf8(other));
  EXPECT_EQ(text("Edit3"), QStringLiteral("01.06.2010 "));
  // Still the one box from the start, so the second load made none.
  EXPECT_EQ(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailedLoad,
    ::testing::Values(FailedLoadRow{"MissingFile", Named::missingFile},
                      FailedLoadRow{"Folder", Named::folder},
                      FailedLoadRow{"ReadOnlyFile", Named::readOnlyFile},
                      FailedLoadRow{"FileHeldAlready", Named::fileHeldAlready},
                      FailedLoadRow{"RelativeMissingPath", Named::relativeMissingPath}),
    [](const ::testing::TestParamInfo<FailedLoadRow>& row) { return std::string(row.param.name); });

TEST_F(MainWindowTest, APathLongerThanPathMaxIsRefusedNotCutEvenWhenItNamesAFile) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  // "/./././.../a.txt" names the same file, but more than PATH_MAX bytes cannot be passed whole.
  std::string longPath = pathIn("");
  // Stops as soon as the whole path with "a.txt" is longer than the limit. The steps are two
  // bytes, so it ends one or two bytes above it.
  while (longPath.size() + std::string("a.txt").size() <= kMaxPathBytes) {
    longPath += "./";
  }
  longPath += "a.txt";
  ASSERT_GT(longPath.size(), kMaxPathBytes);
  start({longPath});
  EXPECT_EQ(boxes, std::vector<std::string>{kLoadFailure});
  EXPECT_EQ(labelReads(), utf8(longPath)) << "shown whole";
  EXPECT_EQ(openedFile, -1);
  // Asked through the short path, which names the same file: a cut or shortened path would have
  // held it.
  EXPECT_FALSE(isHeld(path));
  EXPECT_TRUE(drop(fileUri(longPath) + "\r\n"));
  EXPECT_EQ(boxes.size(), 2u) << "the same for a drop";
  EXPECT_EQ(openedFile, -1);

  // One byte shorter than the limit still loads.
  std::string longest = pathIn("");
  while (longest.size() + std::string("a.txt").size() < kMaxPathBytes) {
    longest += "/";
  }
  longest += "a.txt";
  ASSERT_EQ(longest.size(), kMaxPathBytes);
  EXPECT_TRUE(drop(fileUri(longest) + "\r\n"));
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_GT(openedFile, 0);
}

// Goes through the program argument as raw byte 0xE9 and through the drop as "%E9"; both must open
// the same file. Only the label replaces the byte, so the name to open can't be taken from the
// shown text.
TEST_F(MainWindowTest, ANameThatIsNoUtf8LoadsByBothWaysAndItsDateCanBeWritten) {
  const std::string path = file("caf\xE9.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(labelReads(), utf8(pathIn("caf")) + QChar(0xFFFD) + QStringLiteral(".txt"));
  EXPECT_EQ(text("Edit1"), QStringLiteral("17.12.2024 "));
  type("Edit3", QStringLiteral("01.01.1990"));
  pressGetIt();
  EXPECT_EQ(beeps, 0);
  // Only the date was typed, so the time comes from the unedited field.
  EXPECT_EQ(lastWrite(path), (CivilTime{1990, 1, 1, 14, 30, 58}));

  EXPECT_TRUE(drop(fileUri(path) + "\r\n"));
  EXPECT_TRUE(boxes.empty());
  // The drop reads the stamp anew, so the original pair now shows what was just written.
  EXPECT_EQ(text("Edit1"), QStringLiteral("01.01.1990 "));
  EXPECT_TRUE(isHeld(path));
}

// Sets the application's layout direction for one scope, as a right-to-left desktop (Arabic,
// Hebrew) gives it, and puts the left-to-right one back.
class LayoutDirectionGuard {
 public:
  explicit LayoutDirectionGuard(Qt::LayoutDirection direction)
      : previous_(QGuiApplication::layoutDirection()) {
    QGuiApplication::setLayoutDirection(direction);
    // Lets the widgets take in the new direction before the test looks at them.
    QCoreApplication::processEvents();
  }
  ~LayoutDirectionGuard() {
    QGuiApplication::setLayoutDirection(previous_);
    QCoreApplication::processEvents();
  }
  // A copy would set the old direction back a second time, at the end of its own scope.
  LayoutDirectionGuard(const LayoutDirectionGuard&) = delete;
  LayoutDirectionGuard& operator=(const LayoutDirectionGuard&) = delete;

 private:
  Qt::LayoutDirection previous_;
};

// Where the label draws each piece of its text, in the text's order: the glyph origins of every
// slash and of every part between them (the marks left out), as the label lays out the line.
struct Piece {
  // The leftmost and rightmost glyph origins of the piece. An origin is where a glyph starts, so
  // right is not the piece's outer edge.
  qreal left;
  qreal right;
};
// Lays the text out a second time with the label's font, because the label does not give out glyph
// positions. The pieces come in the order of the text while their coordinates come from the screen
// order; comparing the two shows any reordering.
std::vector<Piece> piecesAsDrawn(const TLabel& label) {
  const QString text = label.text();
  QTextLayout layout(text, label.font());
  QTextOption option;
  // The direction a plain-text label takes: that of its first strong character.
  option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<Piece> pieces;
  const auto add = [&](qsizetype from, qsizetype to) {
    // Trims the marks at both ends of the piece, which would otherwise count as glyphs of it.
    while (from < to && isBidiControl(text.at(from))) {
      ++from;
    }
    while (to > from && isBidiControl(text.at(to - 1))) {
      --to;
    }
    // Nothing but marks, as before the first slash of an absolute path: that makes no piece.
    if (from == to) {
      return;
    }
    // Starts the wrong way round, so that the first glyph sets both ends.
    Piece piece{1e9, -1e9};
    for (const QGlyphRun& run :
         layout.glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
      // A part can come back as several runs, for instance when the font lacks some letters, so
      // the ends are gathered over them all.
      for (const QPointF& origin : run.positions()) {
        piece.left = std::min(piece.left, origin.x());
        piece.right = std::max(piece.right, origin.x());
      }
    }
    pieces.push_back(piece);
  };
  qsizetype start = 0;
  // The marks and "/tmp/a" give the pieces "/", "tmp", "/", "a"; the rest after the last slash is
  // added once the loop ends.
  for (qsizetype slash = text.indexOf(u'/'); slash >= 0; slash = text.indexOf(u'/', start)) {
    add(start, slash);
    add(slash, slash + 1);
    start = slash + 1;
  }
  add(start, text.size());
  return pieces;
}

// Each piece must begin to the right of the last glyph origin of the one before. Equal positions
// count as a failure; fewer than two pieces pass.
bool standLeftToRight(const std::vector<Piece>& pieces) {
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i].left <= pieces[i - 1].right) {
      return false;
    }
  }
  return true;
}

// One name with bidirectional content. A row that doesn't load is given to the window as a
// relative path, with no file behind it.
struct BidiNameRow {
  const char* name;
  std::string file;  // created in the test's folder when it loads; else given as it stands
  QString reads;     // what the label reads (after the test's folder, for a file that loads)
  bool loads;
};

class BidiName : public MainWindowTest, public ::testing::WithParamInterface<BidiNameRow> {};

// Checks one name three ways: as text in the label and for a screen reader, as glyph positions,
// and as an image under both layout directions.
TEST_P(BidiName, ShowsItsControlsAndLaysThePathOutLeftToRight) {
  const BidiNameRow& row = GetParam();
  std::string path = row.file;
  QString reads = row.reads;
  if (row.loads) {
    // A row may hold a slash, as the Hebrew one does, and file() makes no folders.
    fs::create_directories(fs::path(pathIn(row.file)).parent_path());
    path = file(row.file, {2024, 12, 17, 14, 30, 58});
    reads = utf8(pathIn("")) + reads;
  }
  start({path});
  EXPECT_EQ(labelReads(), reads);
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(&control<TLabel>("Label1"));
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), reads) << "a screen reader reads the same";
  // The name itself is what was loaded, controls and all.
  EXPECT_EQ(openedFile > 0, row.loads);
  if (row.loads) {
    EXPECT_TRUE(isHeld(path));
  }
  // The row that can't load brings the usual error box, but its label must be laid out just as
  // well.
  EXPECT_EQ(boxes.size(), row.loads ? 0u : 1u);

  TLabel& label = control<TLabel>("Label1");
  // Qt takes the direction of plain text from its first strong character, so the mark at the start
  // decides it.
  EXPECT_FALSE(label.text().isRightToLeft()) << "the line is laid out left to right";
  EXPECT_TRUE(standLeftToRight(piecesAsDrawn(label)))
      << "the parts and the slashes stand left to right in the path's order";

  // A right-to-left desktop draws the same label at the same place.
  const QImage leftToRight = label.grab().toImage();
  {
    const LayoutDirectionGuard rightToLeft(Qt::RightToLeft);
    // Makes sure that the label did take the direction; otherwise the comparison below would prove
    // nothing.
    ASSERT_EQ(label.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(label.pos(), QPoint(24, 16));
    EXPECT_EQ(label.grab().toImage(), leftToRight) << "drawn otherwise from right to left";
  }
  EXPECT_EQ(label.pos(), QPoint(24, 16));
}

// Controls in a name are spelled out, so U+202E reads as "<U+202E>" and can't turn the letters
// after it. The rows that load begin with the temporary folder's path; the last row is relative
// and begins in Hebrew, so there only the label's own first mark keeps the line left to right.
INSTANTIATE_TEST_SUITE_P(
    Rows, BidiName,
    ::testing::Values(
        // "caf\u00E9" then a right-to-left override: today's file managers show "caf\u00E9jpg.txt".
        BidiNameRow{"RightToLeftOverride", "caf\u00E9\u202Etxt.gpj",
                    QStringLiteral(u"caf\u00E9<U+202E>txt.gpj"), true},
        BidiNameRow{"EveryControl",
                    "a\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069z",
                    QStringLiteral(u"a<U+200E><U+200F><U+061C><U+202A><U+202B><U+202C><U+202D>"
                                   u"<U+202E><U+2066><U+2067><U+2068><U+2069>z"),
                    true},
        BidiNameRow{"AByteThatIsNoUtf8BesideAnOverride", "caf\xE9\u202E.txt",
                    QStringLiteral(u"caf\uFFFD<U+202E>.txt"), true},
        // Zero-width joiners and spaces are no bidirectional controls: an emoji stays whole.
        BidiNameRow{"AJoinerStays", "\U0001F469\u200D\U0001F4BB.txt",
                    QStringLiteral(u"\U0001F469\u200D\U0001F4BB.txt"), true},
        BidiNameRow{"HebrewParts", "\u05E9\u05DC\u05D5\u05DD/\u05E2\u05D5\u05DC\u05DD.txt",
                    QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD/\u05E2\u05D5\u05DC\u05DD.txt"), true},
        BidiNameRow{"ARelativeNameThatStartsRightToLeft",
                    "\u05E9\u05DC\u05D5\u05DD/\u05E2\u05D5\u05DC\u05DD/\u0645\u0644\u0641.txt",
                    QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD/\u05E2\u05D5\u05DC\u05DD/"
                                   u"\u0645\u0644\u0641.txt"),
                    false}),
    [](const ::testing::TestParamInfo<BidiNameRow>& row) { return std::string(row.param.name); });

// An image comparison catches what the text checks can't: marks that are present but draw
// something or shift the line.
TEST_F(MainWindowTest, AnOverrideInANameIsDrawnAsItsPlainLeftToRightReading) {
  const std::string path = file("caf\u00E9\u202Etxt.gpj", {2024, 12, 17, 14, 30, 58});
  start({path});
  TLabel& label = control<TLabel>("Label1");
  const QImage shown = label.grab().toImage();
  // The same label with the reading as plain left-to-right text, nothing to reorder in it.
  label.setText(utf8(pathIn("")) + QStringLiteral(u"caf\u00E9<U+202E>txt.gpj"));
  EXPECT_EQ(shown, label.grab().toImage());
}

// Writing leaves the original pair alone; only loading the file again brings the written date
// there. The window holds the very file that is dropped, so it must let go before it opens.
TEST_F(MainWindowTest, TheSameFileDroppedAgainIsReloadedWithWhatGetItWrote) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  type("Edit3", QStringLiteral("05.05.2005"));
  pressGetIt();
  EXPECT_EQ(text("Edit1"), QStringLiteral("17.12.2024 "));
  EXPECT_TRUE(drop(fileUri(path) + "\r\n"));
  EXPECT_TRUE(boxes.empty()) << "the held file was released before it was opened again";
  EXPECT_EQ(text("Edit1"), QStringLiteral("05.05.2005 "));
  EXPECT_EQ(text("Edit3"), QStringLiteral("05.05.2005 "));
  EXPECT_TRUE(isHeld(path));
}

// The old file is given up before the new one is tried, so after a failed drop neither is held and
// the fields show a stamp that belongs to no open file.
TEST_F(MainWindowTest, AFailedDropReleasesTheFileHeldBeforeAndKeepsTheFieldsAndEdits) {
  const std::string first = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({first});
  type("Edit3", QStringLiteral("01.02.2003"));
  EXPECT_TRUE(drop(fileUri(pathIn("missing.txt")) + "\r\n"));
  EXPECT_EQ(boxes, std::vector<std::string>{kLoadFailure});
  EXPECT_EQ(labelReads(), utf8(pathIn("missing.txt")));
  EXPECT_EQ(fieldTexts(),
            (std::vector<QString>{QStringLiteral("17.12.2024 "), QStringLiteral("14:30:58"),
                                  QStringLiteral("01.02.2003"), QStringLiteral("14:30:58")}));
  EXPECT_EQ(openedFile, -1);
  EXPECT_FALSE(isHeld(first));
  // Presses the button with valid texts in the fields, so the beep can only come from the missing
  // file.
  pressGetIt();
  EXPECT_EQ(beeps, 1) << "no file is held to write to";
  EXPECT_EQ(lastWrite(first), (CivilTime{2024, 12, 17, 14, 30, 58}));
}

TEST_F(MainWindowTest, ADroppedItemThatIsNoLocalFileFailsShowingWhatArrived) {
  const std::string first = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({first});
  // The good file in second place shows that a refused first item is not passed over for the next
  // one.
  EXPECT_TRUE(drop("https://example.org/a%20b.txt\r\n" + fileUri(first) + "\r\n"));
  EXPECT_EQ(boxes, std::vector<std::string>{kLoadFailure});
  // The "%20" stays, as a refused item is shown undecoded.
  EXPECT_EQ(labelReads(), QStringLiteral("https://example.org/a%20b.txt"));
  EXPECT_EQ(openedFile, -1);
  EXPECT_FALSE(isHeld(first)) << "the second item is ignored, the first file released";
}

// Here the box does not mean that nothing is held: the file opens, but its 1975 stamp can't be
// shown. The fields keep the first file's stamp, and the button then writes exactly that to the
// old file.
TEST_F(MainWindowTest, AFileBefore1980DroppedIsHeldTheFieldsKeepTheirTextsAndGetItWritesToIt) {
  const std::string first = file("a.txt", {2024, 12, 17, 14, 30, 58});
  const std::string old = file("old.txt", {1975, 6, 1, 12, 0, 0});
  start({first});
  EXPECT_TRUE(drop(fileUri(old) + "\r\n"));
  EXPECT_EQ(boxes, std::vector<std::string>{kLoadFailure});
  EXPECT_EQ(labelReads(), utf8(old));
  EXPECT_EQ(text("Edit1"), QStringLiteral("17.12.2024 "));
  EXPECT_EQ(text("Edit3"), QStringLiteral("17.12.2024 "));
  EXPECT_GT(openedFile, 0);
  EXPECT_TRUE(isHeld(old));
  EXPECT_FALSE(isHeld(first));
  pressGetIt();
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(lastWrite(old), (CivilTime{2024, 12, 17, 14, 30, 58}));
}

// The comment line is skipped and the list ends at its first item, so b.txt must not even be held.
TEST_F(MainWindowTest, TwoFilesDroppedLoadOnlyTheFirst) {
  const std::string a = file("a.txt", {2001, 1, 1, 1, 1, 2});
  const std::string b = file("b.txt", {2002, 2, 2, 2, 2, 2});
  start();
  EXPECT_TRUE(drop("# two files\r\n" + fileUri(a) + "\r\n" + fileUri(b) + "\r\n"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(labelReads(), utf8(a));
  EXPECT_EQ(text("Edit2"), QStringLiteral("01:01:02"));
  EXPECT_TRUE(isHeld(a));
  EXPECT_FALSE(isHeld(b));
}

// The ways to close the window that the test goes through; each must lead to the same clean end.
enum class Closing { escInAnEdit, escOnInfo, altE, exitClicked, closeBox };

struct CloseRow {
  const char* name;
  Closing closing;
};

class CloseWay : public MainWindowTest, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(CloseWay, ReleasesTheFileRefusesDropsAndEndsTheApplication) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  // Checked first, because the release below would show nothing if the file had not been held.
  ASSERT_TRUE(isHeld(path));
  switch (GetParam().closing) {
    case Closing::escInAnEdit:
      QTest::keyClick(keyTarget(), Qt::Key_Escape);
      break;
    case Closing::escOnInfo:
      // Moves the focus to a button that isn't the cancel one, to see that Esc still reaches Exit.
      control<TBitBtn>("BitBtn2").setFocus(Qt::TabFocusReason);
      QTest::keyClick(&control<TBitBtn>("BitBtn2"), Qt::Key_Escape);
      break;
    case Closing::altE:
      QTest::keyClick(keyTarget(), Qt::Key_E, Qt::AltModifier);
      break;
    case Closing::exitClicked:
      QTest::mouseClick(&control<TBitBtn>("BitBtn1"), Qt::LeftButton);
      break;
    case Closing::closeBox:
      Form1->close();
      break;
  }
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_TRUE(TApplication::instance()->terminated());
  // The handle must be reset as well as released, and drops refused, since nothing could load a
  // file any more.
  EXPECT_EQ(openedFile, -1);
  EXPECT_FALSE(isHeld(path));
  EXPECT_FALSE(Form1->acceptsFileDrops());
  EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, CloseWay,
                         ::testing::Values(CloseRow{"EscInAnEdit", Closing::escInAnEdit},
                                           CloseRow{"EscOnInfo", Closing::escOnInfo},
                                           CloseRow{"AltE", Closing::altE},
                                           CloseRow{"ExitClicked", Closing::exitClicked},
                                           CloseRow{"CloseBox", Closing::closeBox}),
                         [](const ::testing::TestParamInfo<CloseRow>& row) {
                           return std::string(row.param.name);
                         });

// Starts in the new date, which has the focus after a load, and ends there after a full round.
TEST_F(MainWindowTest, TabGoesThroughTheEditsTheButtonsAndTheOriginalFieldsBothWays) {
  start({file("a.txt", {2024, 12, 17, 14, 30, 58})});
  EXPECT_EQ(QApplication::focusWidget(), &control<TEdit>("Edit3"));
  const std::vector<QWidget*> order{&control<TEdit>("Edit4"),     &control<TBitBtn>("BitBtn3"),
                                    &control<TBitBtn>("BitBtn1"), &control<TBitBtn>("BitBtn2"),
                                    &control<TEdit>("Edit1"),     &control<TEdit>("Edit2"),
                                    &control<TEdit>("Edit3")};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    // Only edits have a selection to check; for a button the cast gives null.
    if (auto* edit = qobject_cast<TEdit*>(next)) {
      EXPECT_EQ(edit->selectedText(), edit->text())
          << "tabbed into " << edit->objectName().toStdString();
    }
  }
  // The focus is already on the last entry, Edit3, so the way back begins with the one before it.
  for (auto next = order.rbegin() + 1; next != order.rend(); ++next) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), *next) << (*next)->objectName().toStdString();
  }
}

// The two Enter keys are different keys in Qt, so both are pressed. The typed date must not be
// written, which needs Get it! not to be the default button.
TEST_F(MainWindowTest, EnterPressesNothingInAnEdit) {
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  type("Edit3", QStringLiteral("01.01.2001"));
  QTest::keyClick(&control<TEdit>("Edit3"), Qt::Key_Return);
  QTest::keyClick(&control<TEdit>("Edit3"), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_EQ(lastWrite(path), (CivilTime{2024, 12, 17, 14, 30, 58}));
}

TEST_F(MainWindowTest, AltIShowsTheInfoBoxModally) {
  start();
  bool shownModally = false;
  // Queued before the key is pressed, because keyClick() does not return while the box is open.
  // The timer runs in the box's own event loop, notes its state and closes it; without that the
  // test would hang.
  QTimer::singleShot(0, AboutBox, [&] {
    shownModally = AboutBox->isVisible() && AboutBox->isModal();
    AboutBox->close();
  });
  QTest::keyClick(keyTarget(), Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(shownModally);
  EXPECT_FALSE(AboutBox->isVisible());
  EXPECT_TRUE(Form1->isVisible());
}

// The panel follows the lower edge, at 300 - 41 = 259 and then at 150 - 41 = 109. The second size
// is smaller than the design, and Edit2, which reaches to 361, is cut by the window rather than
// moved.
TEST_F(MainWindowTest, ResizingKeepsThePanelAlongTheBottomAndEverythingElseInPlace) {
  start();
  Form1->resize(640, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(control<TPanel>("Panel1").geometry(), QRect(0, 300 - 41, 640, 41));
  EXPECT_EQ(control<TBitBtn>("BitBtn2").geometry(), QRect(272, 8, 105, 25));
  EXPECT_EQ(control<TEdit>("Edit4").geometry(), QRect(240, 96, 121, 21));
  EXPECT_EQ(control<TLabel>("Label1").pos(), QPoint(24, 16));
  Form1->resize(300, 150);
  QCoreApplication::processEvents();
  EXPECT_EQ(control<TPanel>("Panel1").geometry(), QRect(0, 150 - 41, 300, 41));
  EXPECT_EQ(control<TEdit>("Edit2").geometry(), QRect(240, 64, 121, 21)) << "nothing stretches";
}

// ---- Drops anywhere on the window
// ----------------------------------------------------------------

struct DropPlaceRow {
  const char* name;
  const char* control;
};

// The drop as the window system hands it over: to the window at a point, which passes it on to
// the control there, or to the first of its parents that takes drops. The file comes as file
// managers offer it, as a uri-list and as plain text.
class DropPlace : public MainWindowTest, public ::testing::WithParamInterface<DropPlaceRow> {
 protected:
  bool dropOnto(const QWidget& control, const std::string& uri) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(uri + "\r\n"));
    // Offered as well, since a text field would gladly take plain text and paste the path into
    // itself.
    data.setText(QString::fromStdString(uri));
    // The events carry a position in the window, so the middle of the control is converted to the
    // form's coordinates.
    const QPoint where = control.mapTo(Form1, control.rect().center());
    QWindow* window = Form1->windowHandle();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // The answer to the move counts here, as it is given for the control under the pointer. A
    // refused drag ends with a leave, so that the window doesn't go on waiting for it.
    if (!move.isAccepted()) {
      QDragLeaveEvent leave;
      QCoreApplication::sendEvent(window, &leave);
      return false;
    }
    QDropEvent dropped(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
  }
};

// The exact texts of all four fields prove both halves: the new stamp is there, and no path was
// pasted.
TEST_P(DropPlace, LoadsTheFileAndPastesNothing) {
  const std::string first = file("a.txt", {2024, 12, 17, 14, 30, 58});
  const std::string dropped = file("b.txt", {2010, 6, 1, 8, 0, 0});
  start({first});
  // Asked for as a plain QWidget, so that one lookup finds labels, edits, panel and button alike.
  QWidget& target = control<QWidget>(GetParam().control);
  EXPECT_TRUE(dropOnto(target, fileUri(dropped))) << "the window takes the drop";
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(labelReads().toStdString(), dropped);
  std::vector<std::string> fields;
  for (const QString& field : fieldTexts()) {
    fields.push_back(field.toStdString());
  }
  EXPECT_EQ(fields,
            (std::vector<std::string>{"01.06.2010 ", "08:00:00", "01.06.2010 ", "08:00:00"}));
  EXPECT_TRUE(isHeld(dropped));
  EXPECT_FALSE(isHeld(first));
}

INSTANTIATE_TEST_SUITE_P(Places, DropPlace,
                         ::testing::Values(DropPlaceRow{"OnThePath", "Label1"},
                                           DropPlaceRow{"OnTheOriginalDate", "Edit1"},
                                           DropPlaceRow{"OnTheOriginalTime", "Edit2"},
                                           DropPlaceRow{"OnTheDateToWrite", "Edit3"},
                                           DropPlaceRow{"OnTheTimeToWrite", "Edit4"},
                                           DropPlaceRow{"OnTheButtonPanel", "Panel1"},
                                           DropPlaceRow{"OnAButton", "BitBtn3"}),
                         [](const ::testing::TestParamInfo<DropPlaceRow>& row) {
                           return std::string(row.param.name);
                         });

// ---- Letters in the read-only fields --------------------------------------------------------

struct ReadOnlyRow {
  const char* name;
  const char* field;
  const char* shown;
};

class ReadOnlyField : public MainWindowTest, public ::testing::WithParamInterface<ReadOnlyRow> {};

// The original pair takes no text, so a letter typed there reaches the window: only Alt with it,
// or a button with the focus, presses the button the letter marks. "e" alone closes nothing.
TEST_P(ReadOnlyField, ALetterAlonePressesNoButton) {
  const ReadOnlyRow& row = GetParam();
  const std::string path = file("a.txt", {2024, 12, 17, 14, 30, 58});
  start({path});
  TEdit& field = control<TEdit>(row.field);
  field.setFocus(Qt::TabFocusReason);
  // Sent without Alt. "E" is the letter marked in "&Exit", so a wrong reaction would close the
  // window and release the file, which the next checks would show.
  QTest::keyClick(&field, Qt::Key_E);
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(TApplication::instance()->terminated());
  EXPECT_TRUE(isHeld(path));
  EXPECT_EQ(field.text().toStdString(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(Fields, ReadOnlyField,
                         ::testing::Values(ReadOnlyRow{"OriginalDate", "Edit1", "17.12.2024 "},
                                           ReadOnlyRow{"OriginalTime", "Edit2", "14:30:58"}),
                         [](const ::testing::TestParamInfo<ReadOnlyRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace quillon
