/*
 * Checks bindLayout, which connects a named object's signal to a named object's slot from a row of
 * four strings. The parameterised test hands it one faulty row at a time and compares the whole
 * text of the EFormError; the other test adds one good row to a finished form and counts how often
 * the handler runs. Both start from TestForm with its own layout already bound.
 */
#include "forms/binding.h"

#include <array>
#include <string>

#include "forms/form.h"
#include "tests/forms/fixture.h"
#include "tests/forms/testform.h"

namespace quillon::test {
namespace {

struct BindingRow {
  const char* name;
  LayoutBinding binding;
  const char* message;
};

class BindingFailure : public FormsTest, public ::testing::WithParamInterface<BindingRow> {};

TEST_P(BindingFailure, FailsNamingTheFormAndTheMissingName) {
  // Made outside the try, so an error in the form's own layout cannot pass for the row's.
  application().createForm(TestForm);
  const std::array<LayoutBinding, 1> bindings{GetParam().binding};
  try {
    bindLayout(*TestForm, bindings);
    FAIL() << "bound";
  } catch (const EFormError& failure) {
    EXPECT_EQ(std::string(failure.what()), GetParam().message);
  }
}

// Each row spoils one part of a good binding from GoButton's clicked() to TestForm's goClicked().
// In the last row both names exist, but clicked() has no bool& to give.
INSTANTIATE_TEST_SUITE_P(
    Rows, BindingFailure,
    ::testing::Values(
        BindingRow{"UnknownHandler",
                   {"GoButton", "clicked()", "TestForm", "noSuchHandler()"},
                   "Form TestForm: its layout binds the slot noSuchHandler(), which "
                   "quillon::test::TTestForm does not have"},
        BindingRow{"UnknownSignal",
                   {"GoButton", "pressedTwice()", "TestForm", "goClicked()"},
                   "Form TestForm: its layout binds the signal pressedTwice(), which "
                   "quillon::TBitBtn does not have"},
        BindingRow{"UnknownControl",
                   {"StopButton", "clicked()", "TestForm", "goClicked()"},
                   "Form TestForm: its layout binds the control StopButton, which it does not "
                   "have"},
        BindingRow{"UnknownReceiver",
                   {"GoButton", "clicked()", "OtherForm", "goClicked()"},
                   "Form TestForm: its layout binds the control OtherForm, which it does not "
                   "have"},
        BindingRow{"HandlerWantsMoreThanTheSignalGives",
                   {"GoButton", "clicked()", "TestForm", "doCloseQuery(bool&)"},
                   "Form TestForm: its layout binds the signal clicked() of GoButton to the slot "
                   "doCloseQuery(bool&), whose arguments do not match"}),
    [](const ::testing::TestParamInfo<BindingRow>& row) { return std::string(row.param.name); });

TEST_F(FormsTest, ABindingRunsItsHandlerOnceForEachSignalWithTheSignalsArguments) {
  application().createForm(TestForm);
  TTestForm& form = *TestForm;
  // A second binding of the close query, written as Designer may write it (blanks, no const).
  const std::array<LayoutBinding, 1> bindings{
      {{"TestForm", "OnCloseQuery( bool & )", "TestForm", "doCloseQuery(bool&)"}}};
  // The form now has two connections from OnCloseQuery to doCloseQuery, so one closeQuery() call
  // runs the slot 1 + 1 = 2 times.
  const auto made = bindLayout(form, bindings);
  ASSERT_EQ(made.size(), 1u);
  form.onCloseQuery = [](bool& canClose) { canClose = false; };
  EXPECT_FALSE(form.closeQuery()) << "the handler's answer comes back through the argument";
  EXPECT_EQ(form.closeQueries, 2) << "the layout's own binding and this one, once each";
}

}  // namespace
}  // namespace quillon::test
