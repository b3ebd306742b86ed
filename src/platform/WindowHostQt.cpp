// The window on the screen: a raster window that paints the view tree when it changes or
// moves, and turns mouse, wheel, key, input-method and close events into platform input.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/Image.h"
#include "platform/RunLoop.h"
#include "platform/WindowHost.h"
#include "platform/qt/HostWindow.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/Renderer.h"

namespace platform {

namespace {

// Milliseconds between two checks for a repaint, a little over 60 a second.
constexpr int kPollMs = 16;
constexpr double kPointsPerWheelStep = 40;  // one notch (120 eighths of a degree)

Point point(const QPointF& p) {
    return {p.x(), p.y()};
}

// One row of the table below: a desktop binding and the key event it becomes. Rows are tried in
// order and the first match wins.
struct Shortcut {
    QKeySequence::StandardKey sequence;
    KeyEvent::Key key;
    bool extendSelection;
    bool byWord;
};

// The desktop's own bindings (Qt's platform theme), so the keys do what they do in every
// other text field of the desktop.
constexpr Shortcut kShortcuts[] = {
    {QKeySequence::SelectAll, KeyEvent::Key::SelectAll, false, false},
    {QKeySequence::Cut, KeyEvent::Key::Cut, false, false},
    {QKeySequence::Copy, KeyEvent::Key::Copy, false, false},
    {QKeySequence::Paste, KeyEvent::Key::Paste, false, false},
    {QKeySequence::DeleteStartOfWord, KeyEvent::Key::Backspace, false, true},
    {QKeySequence::DeleteEndOfWord, KeyEvent::Key::Delete, false, true},
    {QKeySequence::MoveToPreviousWord, KeyEvent::Key::Left, false, true},
    {QKeySequence::MoveToNextWord, KeyEvent::Key::Right, false, true},
    {QKeySequence::SelectPreviousWord, KeyEvent::Key::Left, true, true},
    {QKeySequence::SelectNextWord, KeyEvent::Key::Right, true, true},
    {QKeySequence::MoveToPreviousChar, KeyEvent::Key::Left, false, false},
    {QKeySequence::MoveToNextChar, KeyEvent::Key::Right, false, false},
    {QKeySequence::SelectPreviousChar, KeyEvent::Key::Left, true, false},
    {QKeySequence::SelectNextChar, KeyEvent::Key::Right, true, false},
    {QKeySequence::MoveToStartOfLine, KeyEvent::Key::Home, false, false},
    {QKeySequence::MoveToEndOfLine, KeyEvent::Key::End, false, false},
    {QKeySequence::SelectStartOfLine, KeyEvent::Key::Home, true, false},
    {QKeySequence::SelectEndOfLine, KeyEvent::Key::End, true, false},
    {QKeySequence::MoveToStartOfDocument, KeyEvent::Key::Home, false, false},
    {QKeySequence::MoveToEndOfDocument, KeyEvent::Key::End, false, false},
    {QKeySequence::SelectStartOfDocument, KeyEvent::Key::Home, true, false},
    {QKeySequence::SelectEndOfDocument, KeyEvent::Key::End, true, false},
};

}  // namespace

// Tries the desktop's bindings first and falls back to plain key codes. A match returns at once
// with empty text, so a shortcut types nothing.
KeyEvent toKeyEvent(const QKeyEvent& e) {
    KeyEvent k;
    for (const Shortcut& s : kShortcuts) {
        if (e.matches(s.sequence)) {
            k.key = s.key;
            k.extendSelection = s.extendSelection;
            k.byWord = s.byWord;
            return k;
        }
    }
    // Reached only when no binding matched, so Shift has to be read by hand for the keys that can
    // extend a selection.
    const bool shift = (e.modifiers() & Qt::ShiftModifier) != 0;
    switch (e.key()) {
        case Qt::Key_Backspace:
            k.key = KeyEvent::Key::Backspace;
            break;
        case Qt::Key_Delete:
            k.key = KeyEvent::Key::Delete;
            break;
        case Qt::Key_Left:
            k.key = KeyEvent::Key::Left;
            k.extendSelection = shift;
            break;
        case Qt::Key_Right:
            k.key = KeyEvent::Key::Right;
            k.extendSelection = shift;
            break;
        case Qt::Key_Home:
            k.key = KeyEvent::Key::Home;
            k.extendSelection = shift;
            break;
        case Qt::Key_End:
            k.key = KeyEvent::Key::End;
            k.extendSelection = shift;
            break;
        // Qt reports the keypad's Enter apart from the main Return key; both end a line here.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            k.key = KeyEvent::Key::Return;
            break;
        case Qt::Key_Escape:
            k.key = KeyEvent::Key::Escape;
            break;
        case Qt::Key_Tab:
            k.key = KeyEvent::Key::Tab;
            break;
        default:
            // Letters and digits end up here: what they type travels in text, not in key.
            k.key = KeyEvent::Key::Other;
            break;
    }
    // Control characters (backspace, return, ...) type nothing, nor does a shortcut that
    // holds the control or meta key.
    const bool command = (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    const QString text = e.text();
    // Pressing A gives the text "a", while Ctrl with a key leaves it empty. The emptiness test
    // must come before front(), which needs at least one character.
    if (!command && !text.isEmpty() && text.front().isPrint()) k.text = text.toStdString();
    return k;
}

// Positions and lengths pass through unchanged, since QString and TextInputEvent both count UTF-16
// units; only the strings become UTF-8.
TextInputEvent toTextInputEvent(const QInputMethodEvent& e) {
    TextInputEvent t;
    t.commit = e.commitString().toStdString();
    t.preedit = e.preeditString().toStdString();
    // Without a Cursor attribute the caret stands at the end of the composed text. The length is
    // taken from the QString because the UTF-8 copy counts bytes: two "é" give 2 here, but 4 in
    // t.preedit.
    t.preeditCursor = static_cast<int>(e.preeditString().size());
    for (const QInputMethodEvent::Attribute& a : e.attributes()) {
        if (a.type == QInputMethodEvent::Cursor) t.preeditCursor = a.start;
    }
    t.replacementStart = e.replacementStart();
    t.replacementLength = e.replacementLength();
    return t;
}

// The initialisers rely on window_ being set before router_ reads it; the parameter itself has
// been moved from by then.
HostWindow::HostWindow(std::shared_ptr<platform::Window> window, std::function<void()> onClose)
    : window_(std::move(window)), router_(window_), onClose_(std::move(onClose)) {
    const Size size = window_->bounds().size;
    const QSize qsize(static_cast<int>(size.width), static_cast<int>(size.height));
    setTitle(QGuiApplication::applicationDisplayName());
    // Equal minimum and maximum sizes keep the user from resizing the window, so view coordinates
    // match window coordinates one to one.
    setMinimumSize(qsize);
    setMaximumSize(qsize);
    resize(qsize);
    QObject::connect(&poll_, &QTimer::timeout, [this] { maybeRepaint(); });
    poll_.start(kPollMs);
    window_->setTextInputListener([this](platform::Window::TextInputChange change) {
        QInputMethod* im = QGuiApplication::inputMethod();
        // The input method is shared by the whole application, so only the window that has Qt's
        // focus may reset or update it.
        if (im == nullptr || QGuiApplication::focusObject() != this) return;
        // A reset drops the text being composed. Both kinds of change then make the input method
        // ask again for caret, text and selection, which answerInputMethodQuery supplies.
        if (change == platform::Window::TextInputChange::Reset) im->reset();
        im->update(Qt::ImQueryAll);
    });
}

HostWindow::~HostWindow() {
    // The platform window is shared and may outlive this one; a listener left behind would call
    // into a destroyed object.
    window_->setTextInputListener(nullptr);
}

// Takes the two input-method events itself and leaves all others to Qt's own dispatch, which calls
// the paint, mouse, wheel, key and close handlers below.
bool HostWindow::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::InputMethodQuery:
            answerInputMethodQuery(*static_cast<QInputMethodQueryEvent*>(e));
            return true;
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(e);
            if (router_.textInput(toTextInputEvent(*im))) {
                im->accept();
            } else {
                im->ignore();
            }
            return true;
        }
        default:
            return QRasterWindow::event(e);
    }
}

// One query can ask for several things at once, as a set of flags, so each bit that is set gets
// its own answer. When no view edits text, ImEnabled is false, the hints are still given, and the
// other values stay invalid variants.
void HostWindow::answerInputMethodQuery(QInputMethodQueryEvent& query) const {
    const std::optional<TextInputState> state = router_.textInputState();
    for (int bit = 0; bit < 32; ++bit) {
        // The shifted one is unsigned, so that reaching bit 31 stays well defined.
        const auto q = static_cast<Qt::InputMethodQuery>(1U << bit);
        if ((query.queries() & q) == 0) continue;
        QVariant value;
        switch (q) {
            case Qt::ImEnabled:
                value = state.has_value();
                break;
            case Qt::ImHints:
                value = static_cast<int>(Qt::ImhNoPredictiveText);
                break;
            case Qt::ImCursorRectangle:
                // The rectangle is already in window coordinates, so it needs a change of type
                // only.
                if (state) value = toQt(state->cursorRect);
                break;
            case Qt::ImSurroundingText:
                if (state) value = QString::fromStdString(state->surroundingText);
                break;
            case Qt::ImCurrentSelection:
                if (state) value = QString::fromStdString(state->selectedText);
                break;
            case Qt::ImCursorPosition:
                if (state) value = state->cursorPosition;
                break;
            case Qt::ImAnchorPosition:
                if (state) value = state->anchorPosition;
                break;
            default:
                break;
        }
        query.setValue(q, value);
    }
    query.accept();
}

void HostWindow::paintEvent(QPaintEvent* /*event*/) {
    // Waits for the first paint, when the window is on a screen and its pixel ratio is known; the
    // flag keeps this to once per window.
    if (!prepared_) {
        Image::setPreferHighDensity(devicePixelRatio() > 1);
        installRenderer(devicePixelRatio());
        prepared_ = true;
    }
    // One moment serves the whole frame, so the animation check and the drawing agree.
    const double now = RunLoop::main().now();
    // Read before drawing: if the counter moves while the tree is painted, the next poll sees a
    // difference and paints again.
    paintedGeneration_ = View::displayGeneration();
    // Kept for maybeRepaint, because an animation that ends between two polls still needs one more
    // frame to show its final values.
    animatingWhenPainted_ = treeIsAnimating(*window_, now);
    QPainter painter(this);
    // Black shows wherever the view tree paints nothing.
    painter.fillRect(QRectF(0, 0, width(), height()), Qt::black);
    renderTree(*window_, painter, now);
}

void HostWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) router_.press(point(e->position()));
}
void HostWindow::mouseMoveEvent(QMouseEvent* e) {
    // A move event has no button of its own, so the set of held buttons is tested; movement
    // without the left button down is dropped.
    if ((e->buttons() & Qt::LeftButton) != 0) router_.move(point(e->position()));
}
void HostWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) router_.release(point(e->position()));
}
void HostWindow::wheelEvent(QWheelEvent* e) {
    // Qt's deltas say which way the content moves; ours say where the view onto it goes.
    Point delta;
    // Devices that report exact pixels, such as many touchpads, are followed as they are; others
    // are converted from wheel steps.
    if (!e->pixelDelta().isNull()) {
        delta = {-static_cast<double>(e->pixelDelta().x()),
                 -static_cast<double>(e->pixelDelta().y())};
    } else {
        const QPoint steps = e->angleDelta();
        // A notch towards the user is -120, which gives 120 / 120.0 * 40 = 40 points towards the
        // content's end. The floating-point division keeps part steps: 30 gives -10 points, where
        // integer division would give 0.
        delta = {-steps.x() / 120.0 * kPointsPerWheelStep,
                 -steps.y() / 120.0 * kPointsPerWheelStep};
    }
    router_.wheel(point(e->position()), delta);
}
void HostWindow::keyPressEvent(QKeyEvent* e) {
    // A key that nothing handled goes back to Qt's default handling.
    if (!router_.key(toKeyEvent(*e))) QRasterWindow::keyPressEvent(e);
}
// The owner is told last, after the router is cancelled, the timer is stopped and the event is
// accepted. An empty onClose_ is allowed.
void HostWindow::closeEvent(QCloseEvent* e) {
    router_.cancel();
    poll_.stop();
    e->accept();
    if (onClose_) onClose_();
}

// Cheap when nothing changes: one counter comparison and a walk over the tree.
void HostWindow::maybeRepaint() {
    // Nothing is painted while the window is not exposed. paintedGeneration_ stays as it was, so a
    // change made meanwhile is still noticed at the first poll afterwards.
    if (!isExposed()) return;
    const bool changed = View::displayGeneration() != paintedGeneration_;
    // The last test catches an animation that has begun since the last paint without a new change,
    // such as one set with a delay.
    if (changed || animatingWhenPainted_ || treeIsAnimating(*window_, RunLoop::main().now()))
        update();
}

namespace {

// Owns the native window, so destroying the host also takes the window off the screen.
class ScreenHost : public WindowHost {
  public:
    ScreenHost(std::shared_ptr<platform::Window> window, std::function<void()> onClose)
        : window_(std::make_unique<HostWindow>(std::move(window), std::move(onClose))) {
        window_->show();
    }

  private:
    std::unique_ptr<HostWindow> window_;
};

// Where there is no screen the window is drawn only into snapshots.
class HeadlessHost : public WindowHost {};

// The application instance is checked first because the later questions make sense only once one
// exists. The two platform names excluded are Qt plugins that show nothing to a user.
bool hasScreen() {
    if (QGuiApplication::instance() == nullptr) return false;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal") &&
           QGuiApplication::primaryScreen() != nullptr;
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::show(const std::shared_ptr<Window>& window,
                                             std::function<void()> onClose) {
    // Comes before the screen test, so a headless host has the renderer too. A native window
    // installs it again with its own pixel ratio at its first paint.
    installRenderer();
    // A null window also gets a headless host, so the caller never receives null; onClose is then
    // dropped and never runs.
    if (!window || !hasScreen()) return std::make_unique<HeadlessHost>();
    return std::make_unique<ScreenHost>(window, std::move(onClose));
}

}  // namespace platform
