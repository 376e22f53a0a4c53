#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "tests/forms/badform.h"
#include "tests/forms/fixture.h"
#include "tests/imagedifference.h"

namespace quillon::test {
namespace {

struct TextRow {
  const char* name;
  const char* message;
  const char* shown;
};

class ErrorBoxText : public FormsTest, public ::testing::WithParamInterface<TextRow> {};

TEST_P(ErrorBoxText, AppendsAFullStopAfterACharacterAboveIt) {
  const TextRow& row = GetParam();
  reportFailure(std::runtime_error(row.message));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.toStdString(), row.shown) << "message \"" << row.message << "\"";
  EXPECT_EQ(boxes[0].caption, QStringLiteral("quillon"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorBoxText,
    ::testing::Values(TextRow{"FullStopStays", "Datei gesperrt.", "Datei gesperrt."},
                      TextRow{"ExclamationStays", "Nicht jetzt!", "Nicht jetzt!"},
                      TextRow{"ParenthesisStays", "Fehler (5)", "Fehler (5)"},
                      TextRow{"BlankStays", "Fehler ", "Fehler "},
                      TextRow{"QuestionMarkGetsOne", "Warum?", "Warum?."},
                      TextRow{"LetterGetsOne", "Ungültiges Argument für Datumskodierung",
                              "Ungültiges Argument für Datumskodierung."},
                      TextRow{"DigitGetsOne", "Fehler 5", "Fehler 5."},
                      TextRow{"NonAsciiLetterGetsOne", "Café", "Café."},
                      TextRow{"CharacterOutsideTheBmpGetsOne", "Stempel \xF0\x9F\x93\x85",
                              "Stempel \xF0\x9F\x93\x85."},
                      TextRow{"EmptyStaysEmpty", "", ""}),
    [](const ::testing::TestParamInfo<TextRow>& row) { return std::string(row.param.name); });

TEST_F(FormsTest, ErrorBoxCaptionIsReadBackFromTheTitle) {
  application().setTitle(QStringLiteral("anders"));
  reportFailure(QStringLiteral("x"));
  application().setTitle(QStringLiteral("quillon"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, QStringLiteral("anders"));
}

TEST_F(FormsTest, AFailureThatIsNoStdExceptionNamesItsClass) {
  try {
    throw 42;
  } catch (...) {
    TApplication::handleException();
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Exception of class int."));
}

TEST_F(FormsTest, AnUnknownHandlerInALayoutFailsTheFormsCreationNamingIt) {
  std::string message;
  try {
    application().createForm(BadForm);
    FAIL() << "the form was built";
  } catch (const EFormError& failure) {
    message = failure.what();
    reportFatalFailure();
  }
  EXPECT_NE(message.find("doesNotExist()"), std::string::npos) << message;
  EXPECT_EQ(BadForm, nullptr);
  EXPECT_EQ(application().mainForm(), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, QStringLiteral("Anwendungsfehler"));
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("EFormError: ")))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("doesNotExist()")));
}

// ---- The icon ---------------------------------------------------------------------------------

// Run again at QT_SCALE_FACTOR 1.5 and 2 (tests/forms/CMakeLists.txt). Each case puts an icon
// theme of its own in place: one without an error icon, or one whose error icon is the program's
// picture, so that which of the two the box took shows.
class ErrorBoxIcon : public FormsTest {
 protected:
  // The renders of both pictures, and so the sizes of the themes made here.
  static constexpr int kSizes[] = {32, 48, 64, 96, 128};

  void SetUp() override {
    FormsTest::SetUp();
    themeName_ = QIcon::themeName();
    searchPaths_ = QIcon::themeSearchPaths();
    ASSERT_TRUE(themes_.isValid());
    QIcon::setThemeSearchPaths({themes_.path()});
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(searchPaths_);
    QIcon::setThemeName(themeName_);
    FormsTest::TearDown();
  }

  // A theme of these sizes; with `errorIcon`, its dialog-error at each size is that file's.
  void makeTheme(const char* name, const QString& errorIcon) {
    const QString folder = themes_.path() + u'/' + QString::fromLatin1(name);
    QString directories;
    QString sections;
    for (const int size : kSizes) {
      const QString sized = QStringLiteral("%1x%1/status").arg(size);
      ASSERT_TRUE(QDir().mkpath(folder + u'/' + sized));
      directories += (directories.isEmpty() ? QString() : QStringLiteral(",")) + sized;
      sections += QStringLiteral("\n[%1]\nSize=%2\nType=Fixed\n").arg(sized).arg(size);
      if (!errorIcon.isEmpty()) {
        ASSERT_TRUE(QFile::copy(errorIcon.arg(size), folder + u'/' + sized + "/dialog-error.png"));
      }
    }
    QFile index(folder + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(QStringLiteral("[Icon Theme]\nName=%1\nDirectories=%2\n%3")
                    .arg(QString::fromLatin1(name), directories, sections)
                    .toUtf8());
    index.close();
    QIcon::setThemeName(QString::fromLatin1(name));
  }

  // The box's icon as it is drawn, and the box's pixel ratio.
  struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QImage picture;
    qreal ratio = 0;
    int size = 0;  // in device-independent pixels, the style's
  };
  Shown showBox() {
    Shown shown;
    whileBoxShown = [&shown](QMessageBox& box) {
      shown = {box.icon(), box.iconPixmap().toImage(), box.devicePixelRatioF(),
               box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box)};
    };
    reportFailure(QStringLiteral("Datei gesperrt"));
    return shown;
  }

  // The box's icon has the detail of the drawing rendered at its size on the screen (the next
  // wider render scaled down, as the picture is drawn), not that of the 32-pixel one scaled up.
  static void expectDetailOfItsSize(const Shown& shown, const QString& renders) {
    EXPECT_EQ(shown.icon, QMessageBox::Critical) << "still an error box";
    const int width = static_cast<int>(std::lround(shown.size * shown.ratio));
    ASSERT_EQ(shown.picture.width(), width) << "drawn for the pixel ratio " << shown.ratio;
    EXPECT_EQ(shown.picture.devicePixelRatio(), shown.ratio);
    const auto wider = std::lower_bound(std::cbegin(kSizes), std::cend(kSizes), width);
    const int render = wider != std::cend(kSizes) ? *wider : *std::prev(std::cend(kSizes));
    const QImage sharp =
        QImage(renders.arg(render), "png").scaledToWidth(width, Qt::SmoothTransformation);
    ASSERT_EQ(sharp.width(), width) << "a render of " << width << " pixels";
    const double fromSharp = meanDifference(shown.picture, sharp);
    // Scaled down from another render than the test's (a theme's lookup), it differs a little.
    EXPECT_LE(fromSharp, 1.5) << "at " << shown.ratio << "x";
    if (width > 32) {
      const QImage blurred =
          QImage(renders.arg(32), "png").scaledToWidth(width, Qt::SmoothTransformation);
      EXPECT_GT(meanDifference(shown.picture, blurred), 4 * fromSharp + 1)
          << "at " << shown.ratio << "x: the 32-pixel picture scaled up; " << fromSharp;
    }
  }

  // The mean difference of the colour channels, over premultiplied pixels.
  static double meanDifference(const QImage& a, const QImage& b) {
    return differenceOf(a, b, QImage::Format_ARGB32_Premultiplied).mean;
  }

 private:
  QTemporaryDir themes_;
  QString themeName_;
  QStringList searchPaths_;
};

TEST_F(ErrorBoxIcon, WithoutAnErrorIconInTheThemeIsOurStopSign) {
  makeTheme("bare", QString());
  const Shown shown = showBox();
  EXPECT_EQ(shown.size, 32) << "the room of Qt's own 32-pixel icon";
  expectDetailOfItsSize(shown, QStringLiteral(QUILLON_SOURCE_DIR "/forms/errorbox/%1.png"));
}

TEST_F(ErrorBoxIcon, IsTheThemesErrorIconWhereTheThemeHasOne) {
  const QString renders = QStringLiteral(QUILLON_SOURCE_DIR "/packaging/icons/quillon-%1.png");
  makeTheme("full", renders);
  const Shown shown = showBox();
  EXPECT_EQ(shown.size, QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize))
      << "the style's size for a box's icon";
  expectDetailOfItsSize(shown, renders);
}

}  // namespace
}  // namespace quillon::test
