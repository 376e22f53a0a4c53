#include <QMessageBox>
#include <stdexcept>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "tests/forms/badform.h"
#include "tests/forms/fixture.h"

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

}  // namespace
}  // namespace quillon::test
