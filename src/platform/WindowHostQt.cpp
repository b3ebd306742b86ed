// The window on the screen: a raster window that paints the view tree when it changes or
// moves, and turns mouse, wheel, key and close events into platform input.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <QWheelEvent>

#include "platform/Image.h"
#include "platform/InputRouter.h"
#include "platform/RunLoop.h"
#include "platform/WindowHost.h"
#include "platform/qt/Renderer.h"

namespace platform {

namespace {

constexpr int kPollMs = 16;
constexpr double kPointsPerWheelStep = 40;  // one notch (120 eighths of a degree)

KeyEvent toKeyEvent(const QKeyEvent& e) {
    KeyEvent k;
    switch (e.key()) {
        case Qt::Key_Backspace:
            k.key = KeyEvent::Key::Backspace;
            break;
        case Qt::Key_Delete:
            k.key = KeyEvent::Key::Delete;
            break;
        case Qt::Key_Left:
            k.key = KeyEvent::Key::Left;
            break;
        case Qt::Key_Right:
            k.key = KeyEvent::Key::Right;
            break;
        case Qt::Key_Home:
            k.key = KeyEvent::Key::Home;
            break;
        case Qt::Key_End:
            k.key = KeyEvent::Key::End;
            break;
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
            k.key = KeyEvent::Key::Other;
            break;
    }
    // Control characters (backspace, return, ...) type nothing.
    const QString text = e.text();
    if (!text.isEmpty() && text.front().isPrint()) k.text = text.toStdString();
    return k;
}

class HostWindow : public QRasterWindow {
  public:
    HostWindow(std::shared_ptr<platform::Window> window, std::function<void()> onClose)
        : window_(std::move(window)), router_(window_), onClose_(std::move(onClose)) {
        const Size size = window_->bounds().size;
        const QSize qsize(static_cast<int>(size.width), static_cast<int>(size.height));
        setTitle(QGuiApplication::applicationDisplayName());
        setMinimumSize(qsize);
        setMaximumSize(qsize);
        resize(qsize);
        QObject::connect(&poll_, &QTimer::timeout, [this] { maybeRepaint(); });
        poll_.start(kPollMs);
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!prepared_) {
            Image::setPreferHighDensity(devicePixelRatio() > 1);
            installRenderer(devicePixelRatio());
            prepared_ = true;
        }
        const double now = RunLoop::main().now();
        paintedGeneration_ = View::displayGeneration();
        animatingWhenPainted_ = treeIsAnimating(*window_, now);
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), height()), Qt::black);
        renderTree(*window_, painter, now);
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) router_.press(point(e->position()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if ((e->buttons() & Qt::LeftButton) != 0) router_.move(point(e->position()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) router_.release(point(e->position()));
    }
    void wheelEvent(QWheelEvent* e) override {
        // Qt's deltas say which way the content moves; ours say where the view onto it goes.
        Point delta;
        if (!e->pixelDelta().isNull()) {
            delta = {-static_cast<double>(e->pixelDelta().x()),
                     -static_cast<double>(e->pixelDelta().y())};
        } else {
            const QPoint steps = e->angleDelta();
            delta = {-steps.x() / 120.0 * kPointsPerWheelStep,
                     -steps.y() / 120.0 * kPointsPerWheelStep};
        }
        router_.wheel(point(e->position()), delta);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!router_.key(toKeyEvent(*e))) QRasterWindow::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        router_.cancel();
        poll_.stop();
        e->accept();
        if (onClose_) onClose_();
    }

  private:
    static Point point(const QPointF& p) { return {p.x(), p.y()}; }

    // Cheap when nothing changes: one counter comparison and a walk over the tree.
    void maybeRepaint() {
        if (!isExposed()) return;
        const bool changed = View::displayGeneration() != paintedGeneration_;
        if (changed || animatingWhenPainted_ || treeIsAnimating(*window_, RunLoop::main().now()))
            update();
    }

    std::shared_ptr<platform::Window> window_;
    InputRouter router_;
    std::function<void()> onClose_;
    QTimer poll_;
    uint64_t paintedGeneration_ = 0;
    bool animatingWhenPainted_ = false;
    bool prepared_ = false;
};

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

bool hasScreen() {
    if (QGuiApplication::instance() == nullptr) return false;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal") &&
           QGuiApplication::primaryScreen() != nullptr;
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::show(const std::shared_ptr<Window>& window,
                                             std::function<void()> onClose) {
    installRenderer();
    if (!window || !hasScreen()) return std::make_unique<HeadlessHost>();
    return std::make_unique<ScreenHost>(window, std::move(onClose));
}

}  // namespace platform
