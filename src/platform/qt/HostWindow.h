// Platform-private: the window on the screen, a raster window that paints the view tree when
// it changes and turns Qt's mouse, wheel, key, input-method and close events into platform
// input; and the conversions of Qt's keyboard and input-method events.
#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRasterWindow>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/InputRouter.h"
#include "platform/Window.h"

namespace platform {

// The platform's key for a key press: editing keys and the desktop's shortcuts for moving,
// selecting, cutting, copying and pasting; the typed text unless a command key is held.
KeyEvent toKeyEvent(const QKeyEvent& e);

// The platform's input-method event: committed and composed text and the replacement range.
TextInputEvent toTextInputEvent(const QInputMethodEvent& e);

class HostWindow : public QRasterWindow {
  public:
    HostWindow(std::shared_ptr<platform::Window> window, std::function<void()> onClose);
    ~HostWindow() override;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    // Answers the input method's questions about the focused text.
    void answerInputMethodQuery(QInputMethodQueryEvent& query) const;
    void maybeRepaint();

    std::shared_ptr<platform::Window> window_;
    InputRouter router_;
    std::function<void()> onClose_;
    QTimer poll_;
    uint64_t paintedGeneration_ = 0;
    bool animatingWhenPainted_ = false;
    bool prepared_ = false;
};

}  // namespace platform
