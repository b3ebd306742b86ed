// The search bar as a user edits it: focus, typing, editing keys, input-method text, the
// clipboard, the clear button and the mouse, with one delegate call per change of the text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ClassRegistry.h"
#include "platform/InputRouter.h"
#include "platform/Pasteboard.h"
#include "platform/RunLoop.h"
#include "platform/SearchBar.h"
#include "platform/Window.h"

using platform::InputRouter;
using platform::KeyEvent;
using platform::RectMake;
using platform::SearchBar;
using platform::TextInputEvent;
using Key = platform::KeyEvent::Key;

namespace {

// Keeps the text of every notification in order, so a test can check both how many changes were
// reported and what each one held.
class RecordingDelegate : public platform::SearchBarDelegate {
  public:
    void searchBarTextDidChange(SearchBar& bar, const std::string& text) override {
        // The bar must store the new text before it calls, or a delegate that asks the bar would
        // get the old one.
        EXPECT_EQ(bar.text(), text) << "the delegate sees the new text";
        texts.push_back(text);
    }
    std::vector<std::string> texts;
};

// The UTF-8 text cut into its code points, as a keyboard types them one by one.
std::vector<std::string> codePoints(const std::string& text) {
    // The first byte of each character tells its length. "ø" starts with 0xC3, which is below
    // 0xE0, so two bytes are taken. The text must be valid UTF-8, since later bytes are not
    // checked.
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // Where char is signed, 0xC3 would be negative and pass for a one-byte character.
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// A bar in a window, driven through the input router as a user would drive it. The window is
// declared before the router because the router is built from it.
class SearchBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::main().setClock(clock);
        bar->setDelegate(&delegate);
        window->addSubview(bar);
    }

    void type(const std::string& text) {
        // One key event per character, each of which has to be accepted, so the bar needs the
        // focus first.
        for (const std::string& c : codePoints(text)) EXPECT_TRUE(router.key({c})) << c;
    }
    bool press(Key key, bool extend = false, bool byWord = false) {
        return router.key({"", key, extend, byWord});
    }
    // A point of the field, `x` from its left edge, in window coordinates.
    platform::Point inField(double x) const {
        // Halfway down the field, so only the horizontal position matters.
        const auto& field = *bar->searchField();
        return field.convertPointToView({x, field.bounds().size.height / 2}, nullptr);
    }
    void click(platform::Point p) {
        router.press(p);
        router.release(p);
    }

    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>();
    std::shared_ptr<platform::Window> window = platform::Window::make();
    std::shared_ptr<SearchBar> bar = SearchBar::make(RectMake(250, 30, 250, 40));
    RecordingDelegate delegate;
    InputRouter router{window};
};

TEST_F(SearchBarTest, TypingNeedsTheFocusAndTellsTheDelegateOncePerKey) {
    // The router reports false when no view takes the key, and the text stays as it was.
    EXPECT_FALSE(router.key({"a"})) << "nobody holds the focus yet";
    EXPECT_EQ(bar->text(), "");

    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->isFirstResponder());
    // The focus belongs to the field inside. The bar passes the request on and answers for it.
    EXPECT_EQ(window->firstResponder(), bar->searchField());
    // Six keys give six calls although the text has seven bytes: "ø" arrives whole.
    type("Tromsø");
    EXPECT_EQ(bar->text(), "Tromsø");
    EXPECT_EQ(delegate.texts,
              (std::vector<std::string>{"T", "Tr", "Tro", "Trom", "Troms", "Tromsø"}));

    bar->resignFirstResponder();
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_FALSE(router.key({"x"}));
    EXPECT_EQ(bar->text(), "Tromsø");
}

TEST_F(SearchBarTest, FocusNeedsAWindow) {
    auto loose = SearchBar::make(RectMake(0, 0, 250, 40));
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_FALSE(loose->isFirstResponder());
    // Leaving the window takes the focus along.
    ASSERT_TRUE(bar->becomeFirstResponder());
    // After this the router finds nobody to give a key to, just as before any focus.
    bar->removeFromSuperview();
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_FALSE(router.key({"x"}));
}

TEST_F(SearchBarTest, EditingKeys) {
    struct Case {
        const char* what;
        const char* start;  // set with the caret at its end
        std::vector<KeyEvent> keys;
        const char* text;
        size_t changes;
    };
    const KeyEvent backspace{"", Key::Backspace}, del{"", Key::Delete}, left{"", Key::Left},
        right{"", Key::Right}, home{"", Key::Home}, end{"", Key::End},
        shiftLeft{"", Key::Left, true}, all{"", Key::SelectAll}, x{"x"};
    // The last number counts notifications, so a key that changes nothing must add none. In the
    // arrow case the caret goes back two letters in "Trom", x gives "Trxom", Right steps over the
    // o and the second x gives "Trxoxm": two changes.
    const std::vector<Case> cases{
        {"Backspace removes the letter before the caret", "Tromsø", {backspace}, "Troms", 1},
        {"Backspace at the start changes nothing", "Oslo", {home, backspace}, "Oslo", 0},
        {"Delete at the end changes nothing", "Oslo", {del}, "Oslo", 0},
        {"Delete removes the letter after the caret", "Oslo", {home, del}, "slo", 1},
        {"arrows move the caret", "Trom", {left, left, x, right, x}, "Trxoxm", 2},
        {"End after Home", "Oslo", {home, end, x}, "Oslox", 1},
        {"shift with an arrow selects and typing replaces the selection",
         "Bergen",
         {shiftLeft, shiftLeft, shiftLeft, x},
         "Berx",
         1},
        {"select all and Backspace empty the field", "Bergen", {all, backspace}, "", 1},
        {"Left ends a selection at its start", "Bergen", {all, left, x}, "xBergen", 1},
        {"Right ends a selection at its end", "Bergen", {all, right, x}, "Bergenx", 1},
        {"control and Backspace remove the word before the caret",
         "Mo i Rana",
         {{"", Key::Backspace, false, true}},
         "Mo i ",
         1},
        {"control and Left move by word",
         "Mo i Rana",
         {{"", Key::Left, false, true}, x},
         "Mo i xRana",
         1},
        {"Backspace takes a combining accent off its letter",
         "Tromso\u0338",
         {backspace},
         "Tromso",
         1},
        {"Delete takes a letter with its combining accent", "o\u0338x", {home, del}, "x", 1},
        {"Backspace takes a character outside the basic plane whole",
         "Ski \U0001F3BF",
         {backspace},
         "Ski ",
         1},
        {"Left steps over a character outside the basic plane",
         "a\U0001F3BF",
         {left, x},
         "ax\U0001F3BF",
         1},
    };
    ASSERT_TRUE(bar->becomeFirstResponder());
    for (const Case& c : cases) {
        // Puts the caret at the end and ends what the case before left behind, so one focused bar
        // serves all cases.
        bar->setText(c.start);
        delegate.texts.clear();
        // Keys that find nothing to do, such as Backspace at the start, still count as handled and
        // go no further.
        for (const KeyEvent& k : c.keys) EXPECT_TRUE(router.key(k)) << c.what;
        EXPECT_EQ(bar->text(), c.text) << c.what;
        EXPECT_EQ(delegate.texts.size(), c.changes) << c.what;
    }
}

TEST_F(SearchBarTest, KeysThatDoNotEditAreLeftToOthers) {
    ASSERT_TRUE(bar->becomeFirstResponder());
    // False tells the caller that the key is still free for another use.
    for (Key key : {Key::Return, Key::Escape, Key::Tab}) EXPECT_FALSE(press(key));
    EXPECT_FALSE(router.key({"", Key::Other})) << "a key that types nothing";
    EXPECT_TRUE(delegate.texts.empty());
}

TEST_F(SearchBarTest, SetTextDoesNotTellTheDelegate) {
    ASSERT_TRUE(bar->becomeFirstResponder());
    bar->setText("Oslo");
    EXPECT_EQ(bar->text(), "Oslo");
    // Counted in characters, not from a click or a key: setting the text moves the caret behind
    // it.
    EXPECT_EQ(bar->searchField()->cursorPosition(), 4);
    type("!");
    EXPECT_EQ(bar->text(), "Oslo!") << "the caret stood at the end";
    // No text at all is treated like an empty one, again without a call.
    bar->setText(std::nullopt);
    EXPECT_EQ(bar->text(), "");
    EXPECT_EQ(delegate.texts, (std::vector<std::string>{"Oslo!"}));
}

TEST_F(SearchBarTest, InputMethodCommitsAreOneChangeEachAndComposingIsNoText) {
    ASSERT_TRUE(bar->becomeFirstResponder());
    type("Troms");
    // Text still being composed is kept apart as marked text. This event is sent again at the end
    // to test losing the focus.
    TextInputEvent composing;
    composing.preedit = "o";
    composing.preeditCursor = 1;
    EXPECT_TRUE(router.textInput(composing));
    EXPECT_EQ(bar->text(), "Troms");
    EXPECT_EQ(bar->searchField()->markedText(), "o");
    EXPECT_EQ(delegate.texts.size(), 5u) << "composing changes no text";

    // Carries no composing text, so it ends the composition as well as inserting the letter.
    TextInputEvent commit;
    commit.commit = "ø";
    EXPECT_TRUE(router.textInput(commit));
    EXPECT_EQ(bar->text(), "Tromsø");
    EXPECT_EQ(bar->searchField()->markedText(), "");
    ASSERT_EQ(delegate.texts.size(), 6u);
    EXPECT_EQ(delegate.texts.back(), "Tromsø");

    // An input method that corrects the letter before the caret replaces it in one change.
    TextInputEvent correction;
    // The replacement counts from the caret: start -1 and length 1 cover the "ø" before it, though
    // that letter has two bytes in UTF-8. Removing and inserting must be reported together, not as
    // two changes.
    correction.commit = "å";
    correction.replacementStart = -1;
    correction.replacementLength = 1;
    EXPECT_TRUE(router.textInput(correction));
    EXPECT_EQ(bar->text(), "Tromså");
    EXPECT_EQ(delegate.texts.size(), 7u);

    // What was being composed is dropped with the focus.
    EXPECT_TRUE(router.textInput(composing));
    // The second composition was never committed, so its letter must not end up in the text.
    bar->resignFirstResponder();
    EXPECT_EQ(bar->searchField()->markedText(), "");
    EXPECT_EQ(bar->text(), "Tromså");
}

TEST_F(SearchBarTest, CutCopyAndPasteGoThroughTheSystemClipboard) {
    auto& pasteboard = platform::Pasteboard::generalPasteboard();
    ASSERT_TRUE(bar->becomeFirstResponder());
    bar->setText("Tromsø");
    EXPECT_TRUE(press(Key::SelectAll));
    EXPECT_TRUE(press(Key::Copy));
    EXPECT_EQ(pasteboard.string(), "Tromsø");
    // Read through Qt as well, to show that the text reached the system clipboard and not just a
    // store of the pasteboard's own.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Tromsø"));
    EXPECT_TRUE(delegate.texts.empty()) << "copying changes nothing";

    // Ends the selection first. Pasting over the selected text would replace it and leave a single
    // "Tromsø".
    EXPECT_TRUE(press(Key::End));
    EXPECT_TRUE(press(Key::Paste));
    EXPECT_EQ(bar->text(), "TromsøTromsø");
    EXPECT_EQ(delegate.texts, (std::vector<std::string>{"TromsøTromsø"})) << "one change";

    EXPECT_TRUE(press(Key::SelectAll));
    EXPECT_TRUE(press(Key::Cut));
    EXPECT_EQ(bar->text(), "");
    EXPECT_EQ(pasteboard.string(), "TromsøTromsø");
    EXPECT_EQ(delegate.texts.size(), 2u);

    // Text from elsewhere: line breaks and tabs become blanks in the one-line field.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Mo i\r\nRana\tNorge\n"));
    // The carriage return and line feed together make one blank, the tab another and the final
    // line feed the last, which stays at the end.
    EXPECT_TRUE(press(Key::Paste));
    EXPECT_EQ(bar->text(), "Mo i Rana Norge ");
    EXPECT_EQ(delegate.texts.size(), 3u);

    // Pasting is still handled with nothing to paste, but it must not report a change.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(press(Key::Paste));
    EXPECT_EQ(bar->text(), "Mo i Rana Norge ");
    EXPECT_EQ(delegate.texts.size(), 3u) << "an empty clipboard pastes nothing";
}

TEST_F(SearchBarTest, ClearButtonShowsWhileThereIsTextAndEmptiesItInOneChange) {
    auto& field = *bar->searchField();
    EXPECT_FALSE(field.clearButtonRect());
    // The same spot, 12 points from the right edge, is clicked with and without text, so only the
    // button's presence makes the difference.
    const platform::Point clearSpot = inField(field.bounds().size.width - 12);
    click(clearSpot);
    EXPECT_TRUE(delegate.texts.empty()) << "no button without text";

    bar->setText("Bergen");
    ASSERT_TRUE(field.clearButtonRect());
    // The button's rectangle is in the field's coordinates, so the window point is converted back
    // first.
    EXPECT_TRUE(field.clearButtonRect()->contains(field.convertPointFromView(clearSpot, nullptr)));

    // Pressed, then let go elsewhere: nothing.
    router.press(clearSpot);
    router.release(inField(40));
    EXPECT_EQ(bar->text(), "Bergen");

    // Gives up the focus first, so that the check at the end shows the clear button itself
    // bringing it back.
    bar->resignFirstResponder();
    click(clearSpot);
    EXPECT_EQ(bar->text(), "");
    // Setting "Bergen" was silent and the abandoned press did nothing, so the clearing is the only
    // entry.
    EXPECT_EQ(delegate.texts, (std::vector<std::string>{""}));
    EXPECT_FALSE(field.clearButtonRect());
    EXPECT_TRUE(bar->isFirstResponder()) << "ready for the next text";
}

TEST_F(SearchBarTest, AClickFocusesTheFieldAndPutsTheCaretWhereItLands) {
    auto& field = *bar->searchField();
    bar->setText("Bergen");
    // One point into the text is still in the left half of the "B", so the caret goes before it.
    click(inField(field.textRect().minX() + 1));
    ASSERT_TRUE(bar->isFirstResponder());
    EXPECT_EQ(field.cursorPosition(), 0);
    type("x");
    EXPECT_EQ(bar->text(), "xBergen");

    // Past the end of the text, short of the clear button: the caret goes to the end.
    click(inField(field.textRect().maxX() - 2));
    // The length of "xBergen", the text after the key typed above.
    EXPECT_EQ(field.cursorPosition(), 7);

    // A drag across the text selects it.
    router.press(inField(field.textRect().minX()));
    router.move(inField(field.textRect().maxX() - 2));
    router.release(inField(field.textRect().maxX() - 2));
    EXPECT_EQ(field.selectedText(), "xBergen");

    // A click on the bar around the field focuses it too.
    bar->resignFirstResponder();
    // The field starts 6 points in from the bar's edges, so this point hits only the bar's
    // background.
    click(bar->convertPointToView({2, 2}, nullptr));
    EXPECT_TRUE(bar->isFirstResponder());
    // Only the typed x changed the text; clicks and drags move the caret or the selection without
    // a call.
    EXPECT_EQ(delegate.texts.size(), 1u);
}

TEST_F(SearchBarTest, TheCaretBlinksWithARedrawAtEachTurnOnly) {
    auto& field = *bar->searchField();
    EXPECT_FALSE(field.caretVisibleAt(clock->now()));
    ASSERT_TRUE(bar->becomeFirstResponder());
    const double t0 = clock->now();
    // Lit for half a second, dark for the next half: 0.6 falls in the dark part and 1.1 in the
    // second lit one.
    EXPECT_TRUE(field.caretVisibleAt(t0));
    EXPECT_FALSE(field.caretVisibleAt(t0 + 0.6));
    EXPECT_TRUE(field.caretVisibleAt(t0 + 1.1));

    // Nothing else changes on screen: the redraws come from the caret's turns.
    const uint64_t before = platform::View::displayGeneration();
    // Still within the first lit half, so nothing may be redrawn. The next step reaches 0.6 and
    // passes the turn at 0.5.
    platform::RunLoop::main().advance(0.3);
    EXPECT_EQ(platform::View::displayGeneration(), before);
    platform::RunLoop::main().advance(0.3);
    EXPECT_GT(platform::View::displayGeneration(), before);
    EXPECT_FALSE(field.caretVisibleAt(clock->now()));

    // A key shows the caret again at once.
    type("a");
    // The key arrives in the dark part at 0.6 and starts the blink anew, so the caret does not
    // vanish while someone types.
    EXPECT_TRUE(field.caretVisibleAt(clock->now()));

    bar->resignFirstResponder();
    // The turns are delayed calls with the field as their target. One left over would go on
    // redrawing a field without a caret.
    EXPECT_EQ(platform::RunLoop::main().pendingCalls(&field), 0u);
    EXPECT_FALSE(field.caretVisibleAt(clock->now()));
}

TEST(SearchBarParts, TheBackgroundIsADirectSubviewOfTheClassKnownByName) {
    auto bar = SearchBar::make(RectMake(250, 30, 250, 40));
    // Found by its name at run time, so the class has to be registered under exactly this string.
    const platform::Class* background = platform::NSClassFromString("UISearchBarBackground");
    ASSERT_NE(background, nullptr);
    // The order matters as well as the count: the background comes first and is therefore drawn
    // behind the field.
    ASSERT_EQ(bar->subviews().size(), 2u);
    EXPECT_TRUE(bar->subviews()[0]->isKindOfClass(background));
    EXPECT_EQ(bar->subviews()[0]->frame(), RectMake(0, 0, 250, 40));
    EXPECT_EQ(bar->subviews()[1], bar->searchField());
    EXPECT_FALSE(bar->searchField()->isKindOfClass(background));
    // Six points of margin on every side: 250 - 12 = 238 wide and 40 - 12 = 28 high.
    EXPECT_EQ(bar->searchField()->frame(), RectMake(6, 6, 238, 28));
}

}  // namespace
