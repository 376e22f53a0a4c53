/*
 * Drives forms the way a user, the window system and the desktop do, and checks what the forms
 * library makes of it. Forms are made through the application, and the fixture records each error
 * box and answers it with OK. Calls that block, run and showModal, are fed by steps queued
 * beforehand with later; a step notes what it sees in locals, which are checked once the call has
 * returned. The test form's callbacks inject behaviour or failures, and its counters tell which
 * handlers ran and how often.
 */
#include "forms/form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/services.h"
#include "tests/forms/fixture.h"
#include "tests/forms/modalform.h"
#include "tests/forms/testform.h"

namespace quillon::test {
namespace {

// A failed wait marks the test as failed but returns from this function only; the calling test
// goes on.
void showActive(TForm& form) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Runs the step from inside the event loop that runs next (run, or a modal showing).
void later(std::function<void()> step) {
  // Steps capture the test's locals by reference, so the blocking call that runs them has to
  // follow in the same test. A step left in the queue would run after those locals are gone.
  QTimer::singleShot(0, qApp, std::move(step));
}

class FormTest : public FormsTest {
 protected:
  // The first form made becomes the main form, so a test that needs both forms calls this before
  // makeModalForm. The fixture's TearDown destroys them through halt.
  TTestForm& makeTestForm() {
    application().createForm(TestForm);
    return *TestForm;
  }
  TModalForm& makeModalForm() {
    application().createForm(ModalForm);
    return *ModalForm;
  }
};

TEST_F(FormTest, CreateFormSetsTheReferenceFirstAndTheFirstFormIsTheMainForm) {
  TTestForm& form = makeTestForm();
  makeModalForm();
  EXPECT_TRUE(form.referenceSetInConstructor);
  EXPECT_EQ(application().mainForm(), &form);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(ModalForm->isVisible());
}

TEST_F(FormTest, HaltDestroysTheFormsInTheReverseOrderOfTheirCreation) {
  std::vector<std::string> destroyed;
  QObject::connect(&makeTestForm(), &QObject::destroyed, [&] { destroyed.push_back("test"); });
  QObject::connect(&makeModalForm(), &QObject::destroyed, [&] { destroyed.push_back("modal"); });
  // Called here rather than left to TearDown: the lambdas write to a local vector, which is gone
  // by the time TearDown runs.
  application().halt();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"modal", "test"}));
}

TEST_F(FormTest, AFailingClickHandlerReachesTheErrorBoxOnceAndTheFormGoesOn) {
  TTestForm& form = makeTestForm();
  form.onGo = [] { throw std::runtime_error("Kaputt"); };
  // Connected after the layout's binding: the click goes on to it once the handler has failed,
  // since the failure ends in the handler's own catch and unwinds no frame of Qt's.
  bool reachedAfterThrow = false;
  QObject::connect(form.goButton(), &QAbstractButton::clicked, &form,
                   [&] { reachedAfterThrow = true; });
  showActive(form);
  // The click is delivered before this call returns, and so is the box it leads to, which the
  // fixture answers; no event loop is needed before the checks.
  QTest::mouseClick(form.goButton(), Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Kaputt."));
  EXPECT_TRUE(reachedAfterThrow);
  EXPECT_TRUE(form.isVisible());
  QTest::mouseClick(form.goButton(), Qt::LeftButton);
  EXPECT_EQ(boxes.size(), 2u) << "a second failure shows a second box";
  form.onGo = nullptr;
  QTest::mouseClick(form.goButton(), Qt::LeftButton);
  // Two failing clicks and one good one: a click is counted even when its handler throws.
  EXPECT_EQ(form.goes, 3);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(FormTest, AFailingOnShowShowsTheBoxBeforeTheFormAndTheFormStillAppears) {
  TTestForm& form = makeTestForm();
  form.onShow = [] { throw std::runtime_error("Datei fehlt"); };
  // Starts with the value that must not come out, so the test also fails if the box never appears.
  // Other tests here choose their starting values the same way.
  bool visibleDuringBox = true;
  whileBoxShown = [&](QMessageBox&) { visibleDuringBox = form.isVisible(); };
  form.show();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Datei fehlt."));
  EXPECT_FALSE(visibleDuringBox);
  EXPECT_TRUE(form.isVisible());
  form.hide();
  form.show();
  // The failed OnShow counts as the first showing: it is not tried again when the form is shown a
  // second time.
  EXPECT_EQ(form.shows, 1) << "OnShow runs at the first showing only";
}

TEST_F(FormTest, AFailureInAModalFormsHandlerLeavesTheFormOpen) {
  TModalForm& modal = makeModalForm();
  bool openAfterFailure = false;
  later([&] {
    // The handler throws, and its box opens and is answered inside this click. Only after that can
    // the next line tell whether the form survived, and the OK click then ends the showing.
    QTest::mouseClick(modal.failButton(), Qt::LeftButton);
    openAfterFailure = modal.isVisible();
    QTest::mouseClick(modal.okButton(), Qt::LeftButton);
  });
  EXPECT_EQ(modal.showModal(), mrOk);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Der Dialog ist gescheitert."));
  EXPECT_EQ(modal.failures, 1);
  EXPECT_TRUE(openAfterFailure);
  EXPECT_FALSE(modal.isVisible());
}

struct ModalRow {
  const char* name;
  // Runs inside the modal loop, while the form is showing.
  std::function<void(TModalForm&)> act;
  int result;
};

class ModalResult : public FormTest, public ::testing::WithParamInterface<ModalRow> {};

TEST_P(ModalResult, EndsTheShowingWithItsResult) {
  TModalForm& modal = makeModalForm();
  later([&] {
    GetParam().act(modal);
    // A row whose action ended the showing skips this click. For the others it is what lets
    // showModal return, with mrOk; without it the test would hang.
    if (modal.isVisible()) {
      QTest::mouseClick(modal.okButton(), Qt::LeftButton);
    }
  });
  // The keys of a row that must not end the showing leave it to the OK click above.
  EXPECT_EQ(modal.showModal(), GetParam().result);
}

void keyToOk(TModalForm& modal, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  // The key is sent to the OK button itself, so the button must have the focus for the event to go
  // the way a typed key goes.
  modal.okButton()->setFocus();
  QTest::keyClick(modal.okButton(), key, modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ModalResult,
    ::testing::Values(
        ModalRow{"ClickOnOk",
                 [](TModalForm& m) { QTest::mouseClick(m.okButton(), Qt::LeftButton); }, mrOk},
        ModalRow{"Enter", [](TModalForm& m) { keyToOk(m, Qt::Key_Return); }, mrOk},
        ModalRow{"Space", [](TModalForm& m) { keyToOk(m, Qt::Key_Space); }, mrOk},
        ModalRow{"CloseBox", [](TModalForm& m) { m.close(); }, mrCancel},
        ModalRow{"EscWithoutCancelButtonKeepsItOpen",
                 [](TModalForm& m) {
                   keyToOk(m, Qt::Key_Escape);
                   EXPECT_TRUE(m.isVisible());
                 },
                 mrOk},
        ModalRow{"ShiftEnterKeepsItOpen",
                 [](TModalForm& m) {
                   keyToOk(m, Qt::Key_Return, Qt::ShiftModifier);
                   keyToOk(m, Qt::Key_Return, Qt::ControlModifier);
                   keyToOk(m, Qt::Key_Return, Qt::AltModifier);
                   // The result cannot prove this row: a Shift+Enter that pressed OK would give
                   // mrOk just as the closing click does. This check shows that none of the three
                   // keys ended the showing.
                   EXPECT_TRUE(m.isVisible());
                 },
                 mrOk}),
    [](const ::testing::TestParamInfo<ModalRow>& row) { return std::string(row.param.name); });

TEST_F(FormTest, AModalShowingBlocksTheOtherWindowsAndTerminateEndsItWithCancel) {
  TTestForm& main = makeTestForm();
  TModalForm& modal = makeModalForm();
  int result = -1;
  bool modalWasActiveModal = false;
  int goesDuringModal = -1;
  // The click on Go does not return until the modal showing ends, so result is set only after
  // terminate has been called from the inner step.
  main.onGo = [&] { result = modal.showModal(); };
  later([&] {
    // Queued before the click below, because that click blocks in showModal; the inner step is
    // then run by the modal form's own loop. Queued after the click, it would never get to end the
    // showing.
    later([&] {
      modalWasActiveModal = QApplication::activeModalWidget() == &modal;
      // A real click through the window system, which the modal showing blocks.
      const QPoint centre = main.goButton()->mapTo(&main, main.goButton()->rect().center());
      QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, centre);
      goesDuringModal = main.goes;
      application().terminate();
    });
    QTest::mouseClick(main.goButton(), Qt::LeftButton);
  });
  application().run(kShowDefault);
  EXPECT_TRUE(modalWasActiveModal);
  // The one go is the click that opened the modal form; the click made during the showing must not
  // add a second.
  EXPECT_EQ(goesDuringModal, 1);
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(modal.isVisible());
}

// Outside the main loop a quit request would stay standing and end every later modal showing at
// once, so terminate there must end the showings one by one instead.
TEST_F(FormTest, TerminateOutsideTheLoopLeavesLaterModalShowingsWorking) {
  TTestForm& main = makeTestForm();
  TModalForm& modal = makeModalForm();
  showActive(main);
  // No loop is running here, yet closing the main form still terminates the application. The
  // showing below must then wait for its OK: had it ended at once, the result would not be mrOk.
  main.close();
  ASSERT_TRUE(application().terminated());
  later([&] { QTest::mouseClick(modal.okButton(), Qt::LeftButton); });
  EXPECT_EQ(modal.showModal(), mrOk);
  reportFailure(QStringLiteral("Noch da"));
  EXPECT_EQ(boxes.size(), 1u) << "the error box waits for its OK as well";
}

TEST_F(FormTest, TerminateOutsideTheLoopEndsTheModalShowingAndTheErrorBoxInIt) {
  makeTestForm();
  TModalForm& modal = makeModalForm();
  bool boxEnded = false;
  later([&] {
    // The box of a failure inside the showing, answered by terminate rather than by OK.
    whileBoxShown = [&](QMessageBox& box) {
      // Called with two loops nested, the box's inside the modal form's. The box must be gone as
      // soon as terminate returns, before the fixture clicks its OK, and the showing around it
      // then ends with mrCancel.
      application().terminate();
      boxEnded = !box.isVisible();
    };
    reportFailure(QStringLiteral("Abbruch"));
  });
  EXPECT_EQ(modal.showModal(), mrCancel);
  EXPECT_TRUE(boxEnded);
  EXPECT_FALSE(modal.isVisible());
  // A box in the next showing would otherwise terminate the application again.
  whileBoxShown = nullptr;
  later([&] { QTest::mouseClick(modal.okButton(), Qt::LeftButton); });
  EXPECT_EQ(modal.showModal(), mrOk) << "the next showing runs until its OK";
}

TEST_F(FormTest, TheFirstShowingIsCentredOnTheScreenAndLaterOnesKeepThePosition) {
  TModalForm& modal = makeModalForm();
  QRect firstFrame;
  later([&] {
    // Taken inside the showing, since the frame is known only once the window is up. The expected
    // corner is half of the space left over, in whole pixels: a frame 300 wide on a screen of 800
    // starts at 250.
    firstFrame = modal.frameGeometry();
    modal.move(10, 20);
    QTest::mouseClick(modal.okButton(), Qt::LeftButton);
  });
  modal.showModal();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(firstFrame.topLeft(), QPoint((screen.width() - firstFrame.width()) / 2,
                                         (screen.height() - firstFrame.height()) / 2));
  QPoint secondPosition;
  later([&] {
    secondPosition = modal.pos();
    QTest::mouseClick(modal.okButton(), Qt::LeftButton);
  });
  modal.showModal();
  EXPECT_EQ(secondPosition, QPoint(10, 20));
  // After its first showing the form has the position policy that leaves it where it was moved,
  // which is why the second showing is not centred again.
  EXPECT_EQ(modal.position(), TForm::poDesigned);
}

struct PositionRow {
  const char* name;
  TForm::Position position;
  bool positionOfItsOwn;  // else the window manager chooses
};

class FirstPosition : public FormTest, public ::testing::WithParamInterface<PositionRow> {};

TEST_P(FirstPosition, AFormMovedBeforeItsFirstShowingKeepsThatPlaceOrLeavesItToTheWindowManager) {
  TTestForm& form = makeTestForm();
  form.setPosition(GetParam().position);
  // QWidget::move sets WA_Moved, so the row that leaves the place to the window manager passes
  // only if the form clears the attribute again before it is shown.
  form.move(10, 20);
  showActive(form);
  // Qt hands the window manager a position of the window's own only for a moved window.
  EXPECT_EQ(form.testAttribute(Qt::WA_Moved), GetParam().positionOfItsOwn);
  if (GetParam().positionOfItsOwn) {
    EXPECT_EQ(form.pos(), QPoint(10, 20));
  }
  EXPECT_EQ(form.size(), QSize(396, 182)) << "the stored size";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstPosition,
    ::testing::Values(PositionRow{"DesignedKeepsWhereItWasMoved", TForm::poDesigned, true},
                      PositionRow{"DefaultPosOnlyLeavesItToTheWindowManager",
                                  TForm::poDefaultPosOnly, false}),
    [](const ::testing::TestParamInfo<PositionRow>& row) { return std::string(row.param.name); });

TEST_F(FormTest, ShowCommandThreeShowsTheMainFormMaximised) {
  TTestForm& form = makeTestForm();
  bool maximised = false;
  int showsAtStart = -1;
  later([&] {
    maximised = form.isMaximized();
    showsAtStart = form.shows;
    // Closing the main form is what makes run return; a step that left it open would hang the
    // test.
    form.close();
  });
  application().run(kShowMaximized);
  EXPECT_TRUE(maximised);
  EXPECT_EQ(showsAtStart, 1);
}

TEST_F(FormTest, ShowCommandSevenRunsOnShowOnlyWhenTheMainFormIsRestored) {
  TTestForm& form = makeTestForm();
  bool minimised = false;
  int showsWhileMinimised = -1;
  int showsAfterRestore = -1;
  later([&] {
    minimised = form.isMinimized();
    showsWhileMinimised = form.shows;
    // OnShow runs within this call, as the counter is read straight after it. The second round of
    // minimising and restoring then checks that the counter stays at 1.
    form.showNormal();
    showsAfterRestore = form.shows;
    form.showMinimized();
    form.showNormal();
    form.close();
  });
  application().run(kShowMinNoActive);
  EXPECT_TRUE(minimised);
  EXPECT_EQ(showsWhileMinimised, 0);
  EXPECT_EQ(showsAfterRestore, 1);
  EXPECT_EQ(form.shows, 1) << "minimising and restoring again runs no second OnShow";
}

// A form made hidden that sizes its label at its first showing.
class LateLabelForm : public TForm {
 public:
  LateLabelForm() {
    // Asked for before the label gets its text, because a label otherwise takes its size in
    // setText.
    sizeLabelsAtFirstShowing();
    label = new TLabel(this);
    label->setGeometry(8, 8, 20, 13);
    label->setText(QStringLiteral("A text wider than twenty pixels"));
  }
  TLabel* label;
};
// createForm stores the form it makes in a pointer of the form's own type, so this form needs one
// as well.
LateLabelForm* LateLabel = nullptr;

TEST_F(FormTest, AFormThatSizesItsLabelsAtTheFirstShowingMeasuresNoTextBefore) {
  application().createForm(LateLabel);
  LateLabelForm& form = *LateLabel;
  // The text is far wider than 20 pixels, so an unchanged 20 by 13 shows that setText has not
  // resized the label yet.
  EXPECT_EQ(form.label->size(), QSize(20, 13)) << "as designed while hidden";
  form.label->setText(QStringLiteral("Another text wider than twenty pixels"));
  EXPECT_EQ(form.label->size(), QSize(20, 13)) << "a new text waits too";
  form.show();
  EXPECT_EQ(form.label->size(), form.label->sizeHint()) << "sized as the form shows";
  form.hide();
  form.label->setText(QStringLiteral("x"));
  EXPECT_EQ(form.label->size(), form.label->sizeHint()) << "and at once from then on";
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Counted before the widget handles the event, which is then passed on, so the widget paints
    // as usual.
    paints += event->type() == QEvent::Paint ? 1 : 0;
    return QObject::eventFilter(watched, event);
  }
};

QIcon plainIcon() {
  QPixmap red(16, 16);
  red.fill(Qt::red);
  return QIcon(red);
}

TEST_F(FormTest, TheApplicationIconIsMadeOnceTheFirstWindowHasPainted) {
  TTestForm& form = makeTestForm();
  const PaintCounter counter(form);
  // Copies of a QIcon share its cache key. Comparing keys therefore shows that the application and
  // the window hold this very icon, not one that looks alike.
  const QIcon icon = plainIcon();
  int made = 0;
  int paintsBeforeMade = -1;
  application().setWindowIconOnceShown([&] {
    ++made;
    paintsBeforeMade = counter.paints;
    return icon;
  });
  form.show();
  EXPECT_EQ(made, 0) << "showing alone makes no icon";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(QTest::qWaitFor([&] { return made > 0; }));
  // Gives a second making the chance to happen before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(made, 1);
  EXPECT_GT(paintsBeforeMade, 0) << "made after the first paint";
  EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());
  EXPECT_EQ(form.windowHandle()->icon().cacheKey(), icon.cacheKey()) << "the window has it";
  form.hide();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();
  EXPECT_EQ(made, 1) << "only once";
}

TEST_F(FormTest, AMainFormShownMinimisedHasTheApplicationIconBeforeItIsShown) {
  TTestForm& form = makeTestForm();
  const QIcon icon = plainIcon();
  int made = 0;
  bool visibleWhenMade = true;
  // A minimised window may paint nothing until it is restored, so waiting for the first paint
  // would leave it without an icon. Here the icon is made while the form is still hidden.
  application().setWindowIconOnceShown([&] {
    ++made;
    visibleWhenMade = form.isVisible();
    return icon;
  });
  bool minimisedWithIcon = false;
  later([&] {
    minimisedWithIcon =
        form.isMinimized() && form.windowHandle()->icon().cacheKey() == icon.cacheKey();
    form.close();
  });
  application().run(kShowMinNoActive);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(visibleWhenMade);
  EXPECT_TRUE(minimisedWithIcon);
}

TEST_F(FormTest, OtherShowCommandsShowTheMainFormAsItIs) {
  TTestForm& form = makeTestForm();
  Qt::WindowStates state = Qt::WindowMinimized;
  later([&] {
    state = form.windowState();
    form.close();
  });
  application().run(1);
  EXPECT_EQ(state, Qt::WindowNoState);
  EXPECT_EQ(form.shows, 1);
}

TEST_F(FormTest, ClosingTheMainFormRunsTheCloseQueryAndEndsTheLoop) {
  TTestForm& form = makeTestForm();
  bool visibleAfterRefusal = false;
  later([&] {
    // The refused close is query one and must leave both the form and the loop alive. With the
    // refusal taken away, Esc presses the exit button, and its close is query two, which ends run.
    form.onCloseQuery = [](bool& canClose) { canClose = false; };
    form.close();
    visibleAfterRefusal = form.isVisible() && !application().terminated();
    form.onCloseQuery = nullptr;
    QTest::keyClick(form.edit1(), Qt::Key_Escape);  // "&Exit", whose handler closes
  });
  application().run(kShowDefault);
  EXPECT_TRUE(visibleAfterRefusal);
  EXPECT_EQ(form.closeQueries, 2);
  EXPECT_EQ(form.exits, 1);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FormTest, AFailingCloseQueryKeepsTheFormOpen) {
  TTestForm& form = makeTestForm();
  showActive(form);
  form.onCloseQuery = [](bool&) { throw std::runtime_error("Nein"); };
  // A handler that throws has given no consent, so close reports a refusal and the application is
  // not terminated.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(application().terminated());
}

struct KeyRow {
  const char* name;
  bool focusOnInfoButton;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // The last three fields are the presses expected of the go, exit and info buttons after the one
  // key.
  int goes;
  int exits;
  int infos;
};

class KeyRule : public FormTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(KeyRule, PressesTheButtonItNames) {
  const KeyRow& row = GetParam();
  TTestForm& form = makeTestForm();
  // Without a handler of the test's the exit button closes the form; with this one the press is
  // just counted.
  form.onExit = [] {};
  showActive(form);
  // The two controls are of different classes, and the conditional needs one type for both: the
  // cast makes it QWidget*.
  QWidget* focus = row.focusOnInfoButton ? static_cast<QWidget*>(form.infoButton()) : form.edit1();
  focus->setFocus();
  QTest::keyClick(focus, row.key, row.modifiers);
  EXPECT_EQ(form.goes, row.goes);
  EXPECT_EQ(form.exits, row.exits);
  EXPECT_EQ(form.infos, row.infos);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Enter goes to the focused button if there is one, otherwise to the default button: with the
// focus on Info it gives 0, 0, 1, in an edit 1, 0, 0. The keypad's Enter arrives with a modifier
// of its own, which must not block it as Shift, Ctrl and Alt do. A letter without Alt presses a
// button only while no edit has the focus to take it as text.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyRule,
    ::testing::Values(
        KeyRow{"EscPressesTheCancelButton", false, Qt::Key_Escape, kNone, 0, 1, 0},
        KeyRow{"EscOnAButtonPressesTheCancelButton", true, Qt::Key_Escape, kNone, 0, 1, 0},
        KeyRow{"ShiftEscPressesNothing", false, Qt::Key_Escape, Qt::ShiftModifier, 0, 0, 0},
        KeyRow{"EnterPressesTheDefaultButton", false, Qt::Key_Return, kNone, 1, 0, 0},
        KeyRow{"KeypadEnterPressesTheDefaultButton", false, Qt::Key_Enter, Qt::KeypadModifier, 1, 0,
               0},
        KeyRow{"ShiftEnterPressesNothing", false, Qt::Key_Return, Qt::ShiftModifier, 0, 0, 0},
        KeyRow{"CtrlEnterPressesNothing", false, Qt::Key_Return, Qt::ControlModifier, 0, 0, 0},
        KeyRow{"AltEnterPressesNothing", false, Qt::Key_Return, Qt::AltModifier, 0, 0, 0},
        KeyRow{"EnterOnAButtonPressesThatButton", true, Qt::Key_Return, kNone, 0, 0, 1},
        KeyRow{"AltIPressesInfo", false, Qt::Key_I, Qt::AltModifier, 0, 0, 1},
        KeyRow{"AltEPressesExit", false, Qt::Key_E, Qt::AltModifier, 0, 1, 0},
        KeyRow{"AltXPressesNothing", false, Qt::Key_X, Qt::AltModifier, 0, 0, 0},
        KeyRow{"TheLetterAloneOnAButtonPressesGo", true, Qt::Key_G, kNone, 1, 0, 0},
        KeyRow{"TheLetterAloneInAnEditIsTyped", false, Qt::Key_G, kNone, 0, 0, 0}),
    [](const ::testing::TestParamInfo<KeyRow>& row) { return std::string(row.param.name); });

TEST_F(FormTest, WithoutADefaultButtonEnterPressesNothing) {
  TTestForm& form = makeTestForm();
  form.goButton()->setDefault(false);
  showActive(form);
  form.edit1()->setFocus();
  QTest::keyClick(form.edit1(), Qt::Key_Return);
  // The counters do not go below zero, so a sum of 0 means that none of the three buttons was
  // pressed.
  EXPECT_EQ(form.goes + form.exits + form.infos, 0);
}

TEST_F(FormTest, TabFollowsTheLayoutsTabOrderBothWays) {
  TTestForm& form = makeTestForm();
  showActive(form);
  EXPECT_EQ(QApplication::focusWidget(), form.edit1()) << "activation focuses the first tab stop";
  // The order starts after edit1, where activation has put the focus, and ends with it, so the
  // last Tab has to wrap round.
  const std::vector<QWidget*> order{form.edit2(), form.goButton(), form.exitButton(),
                                    form.infoButton(), form.edit1()};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  // The focus is on edit1, the last entry, when the way back begins. The walk therefore starts one
  // before it, at the info button, and ends at edit2.
  for (auto next = order.rbegin() + 1; next != order.rend(); ++next) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), *next) << (*next)->objectName().toStdString();
  }
}

TEST_F(FormTest, AnEditSelectsItsTextWhenTabbedIntoAndPlacesTheCaretOnAClick) {
  TTestForm& form = makeTestForm();
  showActive(form);
  EXPECT_EQ(form.edit1()->selectedText(), QStringLiteral("first")) << "focused by activation";
  QTest::keyClick(form.edit1(), Qt::Key_Tab);
  EXPECT_EQ(form.edit2()->selectedText(), QStringLiteral("second"));
  // Focus that comes by mouse must not select the text as Tab and activation do, or the caret the
  // user has just placed would be lost.
  QTest::mouseClick(form.edit1(), Qt::LeftButton, {}, QPoint(4, 10));
  EXPECT_TRUE(form.edit1()->hasFocus());
  EXPECT_FALSE(form.edit1()->hasSelectedText());
}

// A length is multiplied by the text height and divided by 13, the design's height, then rounded:
// 121 * 16 / 13 = 148.92 gives 149. At 13 nothing changes, and 0 stays 0.
TEST(ScaleToTextHeight, RoundsEachLengthToTheNearestPixel) {
  EXPECT_EQ(scaleToTextHeight(24, 13), 24);
  EXPECT_EQ(scaleToTextHeight(24, 26), 48);
  EXPECT_EQ(scaleToTextHeight(121, 16), 149);  // 148.92
  EXPECT_EQ(scaleToTextHeight(6, 14), 6);      // 6.46
  EXPECT_EQ(scaleToTextHeight(7, 14), 8);      // 7.54
  EXPECT_EQ(scaleToTextHeight(0, 20), 0);
}

TEST_F(FormTest, LayoutsKeepTheirDesignAtTextHeight13) {
  // The stored sizes hold only for a font of the design height. With any other test font the
  // checks below would fail for a reason that has nothing to do with the layout.
  ASSERT_EQ(QFontMetrics(QApplication::font()).height(), kDesignTextHeight);
  TTestForm& form = makeTestForm();
  EXPECT_EQ(form.edit1()->geometry(), QRect(96, 64, 121, 21));
  EXPECT_EQ(form.size(), QSize(396, 182));
  EXPECT_EQ(form.goButton()->geometry(), QRect(16, 8, 105, 25));
}

TEST_F(FormTest, LayoutsScaleByTheTextHeightOver13) {
  const QFont designFont = QApplication::font();
  QFont large = designFont;
  large.setPixelSize(22);
  // Set before the form is made, as the scale is taken from the font at creation. The design font
  // comes back right after that, before an assertion can leave the test and pass the large font on
  // to later tests.
  QApplication::setFont(large);
  const int textHeight = QFontMetrics(large).height();
  TTestForm& form = makeTestForm();
  QApplication::setFont(designFont);
  // With a text height of 13 the scaled and the designed layout are the same, and the test would
  // prove nothing.
  ASSERT_NE(textHeight, kDesignTextHeight);
  const auto scaled = [textHeight](int x, int y, int w, int h) {
    return QRect(scaleToTextHeight(x, textHeight), scaleToTextHeight(y, textHeight),
                 scaleToTextHeight(w, textHeight), scaleToTextHeight(h, textHeight));
  };
  EXPECT_EQ(form.edit1()->geometry(), scaled(96, 64, 121, 21));
  EXPECT_EQ(form.goButton()->geometry(), scaled(16, 8, 105, 25)) << "inside the panel";
  EXPECT_EQ(form.size(), scaled(0, 0, 396, 182).size());
  // The panel's top is worked out from the form's final height and not scaled by itself: two
  // lengths rounded separately can be a pixel apart, and the panel has to touch the bottom edge.
  EXPECT_EQ(form.panel()->geometry(), QRect(0, form.height() - scaleToTextHeight(41, textHeight),
                                            form.width(), scaleToTextHeight(41, textHeight)));
  // Only a label's position is scaled; its size follows from the text in the new font.
  EXPECT_EQ(form.label()->pos(), scaled(24, 16, 0, 0).topLeft());
  EXPECT_EQ(form.label()->size(), form.label()->sizeHint()) << "labels size to their text";
}

TEST_F(FormTest, ALocaleChangeReachesTheSettingsChangeHandler) {
  int changes = 0;
  application().setSettingsChangeHandler([&] { ++changes; });
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(&application(), &change);
  // The handler refers to a local of this test, so it must be taken out before the test returns.
  application().setSettingsChangeHandler(nullptr);
  EXPECT_EQ(changes, 1);
}

TEST_F(FormTest, ServicesGoThroughTheirHooks) {
  std::vector<Bell> rung;
  QString opened;
  // Setting a hook returns the one before it. Both are put back before the first ASSERT, which
  // could leave the test while the hooks still refer to its locals.
  const auto previousBeep = setBeepHook([&](Bell bell) { rung.push_back(bell); });
  const auto previousOpen = setOpenAddressHook([&](const QString& address) { opened = address; });
  beep();
  openAddress(QStringLiteral("https://example.org/quillon"));
  setBeepHook(previousBeep);
  setOpenAddressHook(previousOpen);
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_EQ(rung, std::vector<Bell>{Bell::ThemeSound}) << "the offscreen platform has no bell";
  EXPECT_EQ(opened, QStringLiteral("https://example.org/quillon"));
}

struct BellRow {
  const char* name;
  const char* platform;
  Bell bell;
};

class BellOfPlatform : public ::testing::TestWithParam<BellRow> {};

TEST_P(BellOfPlatform, OnlyXRingsItsOwnBell) {
  // The choice depends on the platform's name alone, so the rows can ask about platforms the tests
  // do not run on.
  EXPECT_EQ(bellOf(QString::fromLatin1(GetParam().platform)), GetParam().bell);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, BellOfPlatform,
    ::testing::Values(BellRow{"X11", "xcb", Bell::Display},
                      BellRow{"Wayland", "wayland", Bell::ThemeSound},
                      BellRow{"Wayland_with_EGL", "wayland-egl", Bell::ThemeSound},
                      BellRow{"Offscreen", "offscreen", Bell::ThemeSound},
                      BellRow{"Framebuffer", "linuxfb", Bell::ThemeSound}),
    [](const ::testing::TestParamInfo<BellRow>& row) { return std::string(row.param.name); });

// Offers the form a drop of the uri-list; true when the form took it.
bool dropOnto(TForm& form, const QByteArray& uriList) {
  // Sending the events directly goes round Qt's own drag handling, so this function keeps its rule
  // itself: a form that refuses the enter event gets no drop.
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), uriList);
  const QPoint where(5, 5);
  QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  if (!enter.isAccepted()) {
    return false;
  }
  QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  return drop.isAccepted();
}

TEST_F(FormTest, ADropReachesTheHandlerAsRawBytesOnlyWhileRegistered) {
  TTestForm& form = makeTestForm();
  showActive(form);
  std::vector<QByteArray> dropped;
  form.setDropHandler([&](const QByteArray& uriList) { dropped.push_back(uriList); });
  // Once decoded, %E9 is a lone byte that is not valid UTF-8. A list turned into text on the way
  // could lose it, so the handler has to receive these bytes unchanged.
  const QByteArray uriList("file:///tmp/caf%E9%20x\r\n");
  EXPECT_FALSE(dropOnto(form, uriList)) << "not registered yet";
  dragAcceptFiles(form, true);
  EXPECT_TRUE(dropOnto(form, uriList));
  // The handler may run from the event loop after the drop was accepted, so pending events are
  // worked off while the form is still registered. The same call after the refused drop would
  // bring out a delivery that should not happen.
  QCoreApplication::processEvents();
  dragAcceptFiles(form, false);
  EXPECT_FALSE(dropOnto(form, uriList));
  QCoreApplication::processEvents();
  EXPECT_EQ(dropped, std::vector<QByteArray>{uriList});
}

TEST_F(FormTest, AFailingDropHandlerReachesTheErrorBox) {
  TTestForm& form = makeTestForm();
  showActive(form);
  form.setDropHandler([](const QByteArray&) { throw std::runtime_error("Ordner"); });
  int registrations = 0;
  // The hook takes the place of the registration, so it must switch the drops on itself; without
  // that call the drop below would be refused.
  const auto previous = setDragAcceptFilesHook([&](TForm& target, bool accept) {
    ++registrations;
    target.setAcceptsFileDrops(accept);
  });
  dragAcceptFiles(form, true);
  setDragAcceptFilesHook(previous);
  EXPECT_EQ(registrations, 1);
  // The drop counts as taken although its handler fails; the failure shows up as a box of its own.
  EXPECT_TRUE(dropOnto(form, QByteArray("file:///tmp\r\n")));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Ordner."));
}

// A drag that proposes an action: the proposal is what the modifiers make of the offered actions,
// as for a drag that comes from another program (Shift proposes a move, Ctrl+Shift a link).
struct DropAnswerRow {
  const char* name;
  Qt::DropActions offered;
  Qt::KeyboardModifiers modifiers;
  Qt::DropAction proposed;
  Qt::DropAction answered;  // Qt::IgnoreAction: the drop is refused
};

class DropAnswer : public FormTest, public ::testing::WithParamInterface<DropAnswerRow> {};

TEST_P(DropAnswer, IsACopyOrALinkInEveryAnswerAndNeverAMove) {
  const DropAnswerRow& row = GetParam();
  TTestForm& form = makeTestForm();
  showActive(form);
  int dropped = 0;
  form.setDropHandler([&](const QByteArray&) { ++dropped; });
  dragAcceptFiles(form, true);
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), QByteArray("file:///tmp/a.txt\r\n"));
  const QPoint where(5, 5);
  // A row that answers IgnoreAction expects a refusal at all three stages and no call of the
  // handler.
  const bool taken = row.answered != Qt::IgnoreAction;
  // Each answer on its own: entering, moving over the form and the drop itself.
  QDragEnterEvent enter(where, row.offered, &data, Qt::LeftButton, row.modifiers);
  // Checks the row itself: if Qt made another proposal of these modifiers, the answer below would
  // be measured against the wrong case.
  ASSERT_EQ(enter.proposedAction(), row.proposed);
  QCoreApplication::sendEvent(&form, &enter);
  EXPECT_EQ(enter.isAccepted(), taken) << "drag enter";
  if (taken) {
    // The action is compared only for an accepted event, since a refused one has no answer to
    // compare.
    EXPECT_EQ(enter.dropAction(), row.answered) << "drag enter";
  }
  QDragMoveEvent move(where, row.offered, &data, Qt::LeftButton, row.modifiers);
  ASSERT_EQ(move.proposedAction(), row.proposed);
  QCoreApplication::sendEvent(&form, &move);
  EXPECT_EQ(move.isAccepted(), taken) << "drag move";
  if (taken) {
    EXPECT_EQ(move.dropAction(), row.answered) << "drag move";
  }
  QDropEvent drop(where, row.offered, &data, Qt::LeftButton, row.modifiers);
  ASSERT_EQ(drop.proposedAction(), row.proposed);
  QCoreApplication::sendEvent(&form, &drop);
  EXPECT_EQ(drop.isAccepted(), taken) << "drop";
  if (taken) {
    EXPECT_EQ(drop.dropAction(), row.answered) << "drop";
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(dropped, taken ? 1 : 0);
}

// The answer depends on what is offered, not on what is proposed: copy if it is there, else link,
// else a refusal. Link proposed among all three is thus still answered with copy. A move is never
// answered, because the source of a move may delete its files afterwards.
INSTANTIATE_TEST_SUITE_P(
    Rows, DropAnswer,
    ::testing::Values(
        DropAnswerRow{"MoveProposedAmongAll", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                      Qt::ShiftModifier, Qt::MoveAction, Qt::CopyAction},
        DropAnswerRow{"MoveProposedWithoutCopy", Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier,
                      Qt::MoveAction, Qt::LinkAction},
        DropAnswerRow{"MoveAloneOffered", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction,
                      Qt::IgnoreAction},
        DropAnswerRow{"LinkProposed", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                      Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction, Qt::CopyAction},
        DropAnswerRow{"CopyProposed", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier,
                      Qt::CopyAction, Qt::CopyAction},
        DropAnswerRow{"LinkAloneOffered", Qt::LinkAction, Qt::NoModifier, Qt::LinkAction,
                      Qt::LinkAction}),
    [](const ::testing::TestParamInfo<DropAnswerRow>& row) { return std::string(row.param.name); });

// ---- Failures in event handlers ----------------------------------------------------------------

// An event handler of a control, not bound by a layout: what it throws is caught where the
// application delivers the event, whatever its type. (An event of its own: unwinding through the
// delivery of an input event leaks what Qt allocated for it, as Qt is built without exceptions.)
class ThrowingControl : public QWidget {
 public:
  using QWidget::QWidget;
  // The first of the types that Qt leaves to applications, so no event of Qt's own reaches
  // onEvent.
  static constexpr QEvent::Type kEvent = QEvent::User;
  std::function<void()> onEvent;
  int handled = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != kEvent) {
      return QWidget::event(event);
    }
    // Counted before onEvent can throw, so the failing event counts too and the test ends at 2.
    ++handled;
    if (onEvent) {
      onEvent();
    }
    return true;
  }
};

// The box shows this name without its namespaces, so renaming the type means changing the expected
// text in the rows below.
struct NotAnException {};

struct ThrownRow {
  const char* name;
  // A plain function pointer: the rows' lambdas convert to it because they capture nothing.
  void (*raise)();
  const char* shown;
};

class EventHandlerFailure : public FormTest, public ::testing::WithParamInterface<ThrownRow> {};

TEST_P(EventHandlerFailure, ReachesTheErrorBoxAndTheFormGoesOn) {
  TTestForm& form = makeTestForm();
  // The form is the parent and deletes the control.
  auto* control = new ThrowingControl(&form);
  control->onEvent = GetParam().raise;
  showActive(form);
  // Posted rather than sent, so the event comes through the event loop; the queue owns it and
  // deletes it after delivery.
  QCoreApplication::postEvent(control, new QEvent(ThrowingControl::kEvent));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.toStdString(), GetParam().shown);
  EXPECT_TRUE(form.isVisible());
  control->onEvent = nullptr;
  QCoreApplication::postEvent(control, new QEvent(ThrowingControl::kEvent));
  QCoreApplication::processEvents();
  EXPECT_EQ(control->handled, 2) << "the next event is delivered as usual";
  EXPECT_EQ(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, EventHandlerFailure,
    ::testing::Values(ThrownRow{"StdException", [] { throw std::runtime_error("Kaputt"); },
                                "Kaputt."},
                      ThrownRow{"Int", [] { throw 42; }, "Exception of class int."},
                      ThrownRow{"ClassOfItsOwn", [] { throw NotAnException{}; },
                                "Exception of class NotAnException."}),
    [](const ::testing::TestParamInfo<ThrownRow>& row) { return std::string(row.param.name); });

// ---- Terminate before the loop runs ---------------------------------------------------------

// Runs a step when the widget is shown.
class ShowWatch : public QObject {
 public:
  // Keeps a reference to the widget, which must outlive the watch because the destructor takes the
  // filter off it again.
  ShowWatch(QWidget& widget, std::function<void()> step) : widget_(widget), step_(std::move(step)) {
    widget_.installEventFilter(this);
  }
  ~ShowWatch() override { widget_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // The filter runs before the widget's own handling of the event, and again at each later
      // Show event.
      step_();
    }
    return false;
  }

 private:
  QWidget& widget_;
  std::function<void()> step_;
};

struct EarlyTerminateRow {
  const char* name;
  bool fromTheBox;  // from the error box of a failing OnShow, else from OnShow itself
};

class TerminateBeforeTheLoop : public FormTest,
                               public ::testing::WithParamInterface<EarlyTerminateRow> {};

// Terminate that comes while the main form is first shown (a SIGTERM while the box of a failed
// load is up) ends run at once: the loop would wait for ever, with nothing left to end it.
TEST_P(TerminateBeforeTheLoop, RunReturnsWithoutLooping) {
  TTestForm& form = makeTestForm();
  if (GetParam().fromTheBox) {
    form.onShow = [] { throw std::runtime_error("Datei fehlt"); };
    // Terminate comes from within the box's loop, itself inside the first showing of the form. The
    // other way below calls it with no box open.
    whileBoxShown = [this](QMessageBox&) { application().terminate(); };
  } else {
    form.onShow = [this] { application().terminate(); };
  }
  // Ends a loop that should not have run, so that the test fails rather than hangs. Armed when
  // the form is shown, after OnShow and the error box's own loop.
  bool looped = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&looped] {
    looped = true;
    QCoreApplication::exit(0);
  });
  // Arming the timer starts no loop: it can fire only if run goes on to process events. A false
  // looped therefore means that run came back without looping.
  const ShowWatch armOnShow(form, [&deadline] { deadline.start(0); });
  application().run(kShowDefault);
  EXPECT_FALSE(looped);
  EXPECT_EQ(form.shows, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminateBeforeTheLoop,
                         ::testing::Values(EarlyTerminateRow{"FromOnShow", false},
                                           EarlyTerminateRow{"FromTheBoxOfAFailingOnShow", true}),
                         [](const ::testing::TestParamInfo<EarlyTerminateRow>& row) {
                           return std::string(row.param.name);
                         });

// ---- What the error box takes over, and the desktop's services -------------------------------

enum class Holding { mouseGrab, popup };

struct HoldingRow {
  const char* name;
  Holding holding;
};

class BoxOverInput : public FormTest, public ::testing::WithParamInterface<HoldingRow> {};

// A failure while a control holds the mouse (a drag) or a menu is open: the box gets the input,
// so that it can be answered.
TEST_P(BoxOverInput, TheBoxTakesTheInputFromWhatHeldIt) {
  TTestForm& form = makeTestForm();
  showActive(form);
  // The menu has the form as parent but lives on the stack: it is destroyed when the test returns,
  // before TearDown deletes the form, so it is not deleted twice.
  QMenu menu(&form);
  menu.addAction(QStringLiteral("Eintrag"));
  switch (GetParam().holding) {
    case Holding::mouseGrab:
      form.label()->grabMouse();
      ASSERT_EQ(QWidget::mouseGrabber(), form.label());
      break;
    case Holding::popup:
      menu.popup(form.mapToGlobal(QPoint(10, 10)));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
      ASSERT_EQ(QApplication::activePopupWidget(), &menu);
      break;
  }
  // Both start as the form, not as null, so the test fails if the box never opens and nothing is
  // recorded.
  QWidget* grabberDuringBox = &form;
  QWidget* popupDuringBox = &form;
  // Looks while the box is up, since what held the input must have let go by then and not just
  // after the box was answered.
  whileBoxShown = [&](QMessageBox&) {
    grabberDuringBox = QWidget::mouseGrabber();
    popupDuringBox = QApplication::activePopupWidget();
  };
  reportFailure(QStringLiteral("Kaputt"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(grabberDuringBox, nullptr);
  EXPECT_EQ(popupDuringBox, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Holdings, BoxOverInput,
                         ::testing::Values(HoldingRow{"MouseGrab", Holding::mouseGrab},
                                           HoldingRow{"Popup", Holding::popup}),
                         [](const ::testing::TestParamInfo<HoldingRow>& row) {
                           return std::string(row.param.name);
                         });

// Takes the addresses that the desktop would open.
class AddressCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;

 public Q_SLOTS:
  // QDesktopServices calls this by name with the URL, so it has to stay a slot with a single QUrl
  // argument. For the class's Q_OBJECT the moc file is included at the end.
  void open(const QUrl& url) { opened.push_back(url); }
};

struct AddressRow {
  const char* name;
  const char* given;
  const char* opened;
};

class OpenedAddress : public FormTest, public ::testing::WithParamInterface<AddressRow> {};

// Without a hook the address goes to the desktop's handler of its scheme; an address without one
// is a web address, as shells take it.
TEST_P(OpenedAddress, ReachesTheDesktopsHandler) {
  AddressCatcher catcher;
  // Both are caught, as the address without a scheme is expected to arrive as http and the other
  // as https.
  const QStringList schemes{QStringLiteral("http"), QStringLiteral("https")};
  for (const QString& scheme : schemes) {
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
  }
  openAddress(QString::fromUtf8(GetParam().given));
  for (const QString& scheme : schemes) {
    // The handlers point to the local catcher, so they are removed before an assertion can end the
    // test.
    QDesktopServices::unsetUrlHandler(scheme);
  }
  ASSERT_EQ(catcher.opened.size(), 1u);
  EXPECT_EQ(catcher.opened[0].toString().toStdString(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenedAddress,
                         ::testing::Values(AddressRow{"WithAScheme", "https://example.org/quillon",
                                                      "https://example.org/quillon"},
                                           AddressRow{"WithoutAScheme", "www.example.org/quillon",
                                                      "http://www.example.org/quillon"}),
                         [](const ::testing::TestParamInfo<AddressRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace quillon::test

#include "form_test.moc"
