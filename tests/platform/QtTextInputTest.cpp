// The window on the screen feeds the desktop's keyboard into the focused search field: Qt's
// input-method events (dead keys, compose sequences, input methods that compose first), the
// desktop's editing shortcuts and clipboard, and the answers an input method asks for.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

#include "platform/RunLoop.h"
#include "platform/SearchBar.h"
#include "platform/qt/HostWindow.h"

using platform::RectMake;
using platform::SearchBar;

namespace {

class CountingDelegate : public platform::SearchBarDelegate {
  public:
    void searchBarTextDidChange(SearchBar& /*bar*/, const std::string& text) override {
        texts.push_back(text);
    }
    std::vector<std::string> texts;
};

class QtTextInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
        bar->setDelegate(&delegate);
        window->addSubview(bar);
    }

    void key(int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QCoreApplication::sendEvent(&host, &press);
    }
    void typeKeys(const QString& letters) {
        for (QChar c : letters) key(c.toUpper().unicode(), QString(c));
    }
    // What a compose sequence or a dead key gives once complete: the letter, committed.
    void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(&host, &e);
    }
    // An input method that shows what it composes before committing it.
    void compose(const QString& preedit) {
        QInputMethodEvent e(preedit,
                            {{QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, {}}});
        QCoreApplication::sendEvent(&host, &e);
    }
    QVariant query(Qt::InputMethodQuery q) {
        QInputMethodQueryEvent e(q);
        QCoreApplication::sendEvent(&host, &e);
        return e.value(q);
    }

    std::shared_ptr<platform::Window> window = platform::Window::make();
    std::shared_ptr<SearchBar> bar = SearchBar::make(RectMake(250, 30, 250, 40));
    CountingDelegate delegate;
    platform::HostWindow host{window, nullptr};
};

TEST_F(QtTextInputTest, DeadKeyAndComposeSequencesGiveTheLetterInOneChange) {
    ASSERT_TRUE(bar->becomeFirstResponder());
    typeKeys("Troms");
    // dead_stroke o, or Multi_key / o: the compose input context commits the letter alone.
    commit(QString::fromUtf8("ø"));
    EXPECT_EQ(bar->text(), "Tromsø");
    EXPECT_EQ(delegate.texts,
              (std::vector<std::string>{"T", "Tr", "Tro", "Trom", "Troms", "Tromsø"}));

    // An input method that composes on screen first: the composing step is no change.
    key(Qt::Key_Backspace);
    compose("o");
    EXPECT_EQ(bar->text(), "Troms");
    EXPECT_EQ(bar->searchField()->markedText(), "o");
    commit(QString::fromUtf8("ø"));
    EXPECT_EQ(bar->text(), "Tromsø");
    EXPECT_EQ(bar->searchField()->markedText(), "");
    EXPECT_EQ(delegate.texts.size(), 8u) << "Backspace and the commit, one change each";
}

TEST_F(QtTextInputTest, TheInputMethodSeesTheFieldOnlyWhileItHoldsTheFocus) {
    EXPECT_FALSE(query(Qt::ImEnabled).toBool());
    commit("x");
    EXPECT_EQ(bar->text(), "") << "no focused field, nothing typed";

    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(query(Qt::ImEnabled).toBool());
    typeKeys("Troms");
    commit(QString::fromUtf8("ø"));
    EXPECT_EQ(query(Qt::ImSurroundingText).toString(), QString::fromUtf8("Tromsø"));
    EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 6);
    const QRectF caret = query(Qt::ImCursorRectangle).toRectF();
    const QRectF fieldOnScreen(256, 36, 238, 28);
    EXPECT_TRUE(fieldOnScreen.contains(caret.center()))
        << "the candidate window goes beside the caret";

    bar->resignFirstResponder();
    EXPECT_FALSE(query(Qt::ImEnabled).toBool());
}

TEST_F(QtTextInputTest, TheDesktopsEditingShortcuts) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        int cursor;
    };
    // From "Mo i Rana" with the caret at its end, one shortcut each.
    const std::vector<Case> cases{
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "Mo i Ran", 8},
        {"Ctrl+Backspace removes a word", Qt::Key_Backspace, Qt::ControlModifier, "Mo i ", 5},
        {"Home", Qt::Key_Home, Qt::NoModifier, "Mo i Rana", 0},
        {"Left", Qt::Key_Left, Qt::NoModifier, "Mo i Rana", 8},
        {"Ctrl+Left goes back a word", Qt::Key_Left, Qt::ControlModifier, "Mo i Rana", 5},
        {"Ctrl+A selects everything", Qt::Key_A, Qt::ControlModifier, "Mo i Rana", 9},
        {"Ctrl+X with nothing selected cuts nothing", Qt::Key_X, Qt::ControlModifier, "Mo i Rana",
         9},
    };
    ASSERT_TRUE(bar->becomeFirstResponder());
    for (const Case& c : cases) {
        bar->setText("Mo i Rana");
        key(c.key, {}, c.mods);
        EXPECT_EQ(bar->text(), c.text) << c.what;
        EXPECT_EQ(bar->searchField()->cursorPosition(), c.cursor) << c.what;
    }

    // Shift+Home selects to the start; Ctrl+C and Ctrl+V copy it to the end through the
    // desktop's clipboard; a letter typed with Ctrl held types nothing.
    bar->setText("Mo i Rana");
    delegate.texts.clear();
    key(Qt::Key_Home, {}, Qt::ShiftModifier);
    EXPECT_EQ(bar->searchField()->selectedText(), "Mo i Rana");
    key(Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Mo i Rana"));
    key(Qt::Key_End);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(" Tromsø"));
    key(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(bar->text(), "Mo i Rana Tromsø");
    key(Qt::Key_B, QStringLiteral("b"), Qt::ControlModifier);
    EXPECT_EQ(bar->text(), "Mo i Rana Tromsø");
    EXPECT_EQ(delegate.texts, (std::vector<std::string>{"Mo i Rana Tromsø"}));
}

}  // namespace
