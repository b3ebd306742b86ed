// The view: a rectangle in its superview with a transform, alpha and subviews. Model values
// change at once when set; animations change only what is drawn, over time on the clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"

namespace platform {

class View;
class Window;
class DrawContext;
using ViewPtr = std::shared_ptr<View>;

enum class AnimationTransition { None, FlipFromLeft, FlipFromRight };

// One property animation: from and to values over [start, start + duration] on the clock.
template <class T>
struct PropertyAnimation {
    T from{};
    T to{};
    double start = 0;
    double duration = 0;
};

// What the renderer draws for a view at a moment: the model values with every running
// animation applied.
struct Presentation {
    Point center;
    Size size;
    Point boundsOrigin;
    AffineTransform transform;
    double alpha = 1;
};

// A flip transition on a view: the card of its content turns about its vertical axis by half
// a turn. The old look (captured once when the transition was set) turns away during the
// first half, the new look (captured once at the commit, as it stands when the flip ends)
// turns in during the second. A flip that begins from the current state of one still running
// starts with the face then shown, turned as far as it then was.
struct TransitionState {
    AnimationTransition type = AnimationTransition::None;
    double start = 0;
    double duration = 0;
    ImagePtr before;
    ImagePtr after;
    // How far the card has already turned at the start, in radians of the half turn (0 to
    // pi); negative when it must first turn back to flat.
    double startTurn = 0;
};

// Where a flip stands at a moment: which look is shown and its angle about the vertical
// axis, in radians, 0 flat; a positive angle moves the right edge away from the viewer.
struct FlipPose {
    bool running = false;
    bool showsOldLook = true;
    double angle = 0;
};
FlipPose flipPose(const TransitionState& t, double now);

// A touch or wheel event in the receiving view's own coordinates.
struct TouchEvent {
    Point location;
    double time = 0;
};

// A key press for the first responder: the typed text (UTF-8, empty for keys that type
// nothing) and which editing key or command it was; a move that extends the selection (the
// shift key held) or goes by words (the control key held) says so.
struct KeyEvent {
    enum class Key {
        Backspace,
        Delete,
        Left,
        Right,
        Home,
        End,
        Return,
        Escape,
        Tab,
        SelectAll,
        Cut,
        Copy,
        Paste,
        Other
    };
    std::string text;
    Key key = Key::Other;
    bool extendSelection = false;
    bool byWord = false;
};

// What the system's input method sends to the first responder: text being composed (shown
// at the caret, not yet part of the text) and text to commit, which first replaces
// `replacementLength` characters from `replacementStart` relative to the caret. Positions
// and lengths count UTF-16 units, as input methods do.
struct TextInputEvent {
    std::string commit;
    std::string preedit;
    int preeditCursor = 0;
    int replacementStart = 0;
    int replacementLength = 0;
};

// What an input method may ask of the first responder that edits text: the text around the
// caret, the caret and the selection's other end (UTF-16 positions), and where the caret is
// drawn (window coordinates), so that its candidate window stands beside it.
struct TextInputState {
    std::string surroundingText;
    std::string selectedText;
    int cursorPosition = 0;
    int anchorPosition = 0;
    Rect cursorRect;
};

class View : public Object {
  public:
    explicit View(Rect frame = {});
    ~View() override;

    static std::shared_ptr<View> make(Rect frame) { return std::make_shared<View>(frame); }

    // Geometry. The frame is derived from centre, bounds size and transform (the bounding box
    // of the transformed bounds); setting it sets the centre and the bounds size.
    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const { return {boundsOrigin_, size_}; }
    void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& t);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) {
        clipsToBounds_ = clips;
        setNeedsDisplay();
    }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // Hierarchy. A view holds its subviews; it knows its superview weakly.
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    // The window the view is in, or null when it is on no screen.
    virtual Window* window() const;
    void addSubview(const ViewPtr& view);
    void removeFromSuperview();
    void sendSubviewToBack(const ViewPtr& view);
    void bringSubviewToFront(const ViewPtr& view);
    // The receiver or the first view inside it (depth first, back to front) with the tag.
    ViewPtr viewWithTag(int tag);

    // The platform's view animation block. Setters of alpha, transform, frame and centre
    // between begin and commit animate what is drawn; the model changes at once.
    static void beginAnimations(const Text& name = std::nullopt);
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    static void setAnimationTransition(AnimationTransition transition, const ViewPtr& view,
                                       bool cache);
    static void commitAnimations();
    static bool isInsideAnimationBlock();

    // Drawing: the values at `now`, and whether anything of this view still moves then.
    Presentation presentation(double now) const;
    bool isAnimating(double now) const;
    const TransitionState& transition() const { return transition_; }
    virtual void draw(DrawContext& ctx) const;
    // Drawn after the subviews, over them (scroll indicators).
    virtual void drawOverSubviews(DrawContext& ctx) const { (void)ctx; }
    // Draws the subviews with the renderer; views that lay their children out themselves
    // may override.
    virtual bool hasOwnAnimations(double now) const {
        (void)now;
        return false;
    }

    // Input. Touches go to the front-most view under the point that takes them; a view that
    // does not handle a touch passes it to its superview.
    virtual ViewPtr hitTest(Point pointInSelf);
    virtual bool pointInside(Point pointInSelf) const;
    virtual void touchesBegan(const TouchEvent& e);
    virtual void touchesMoved(const TouchEvent& e);
    virtual void touchesEnded(const TouchEvent& e);
    virtual void touchesCancelled(const TouchEvent& e);
    // Wheel or touchpad scrolling by (dx, dy) points, positive towards the content's end
    // (right, down); passed up until a scroll view takes it.
    virtual void scrollWheel(Point delta, const TouchEvent& e);
    // A key press sent to the window's first responder; returns whether it was handled.
    virtual bool keyPress(const KeyEvent& e) {
        (void)e;
        return false;
    }
    // Input-method text for the first responder; returns whether it was taken.
    virtual bool textInput(const TextInputEvent& e) {
        (void)e;
        return false;
    }
    // Present while the view edits text and so takes input-method text.
    virtual std::optional<TextInputState> textInputState() const { return std::nullopt; }

    // The keyboard focus. A view that can hold it becomes its window's first responder; one
    // that is in no window cannot.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    virtual bool isFirstResponder() const;
    // Converts a point in this view's coordinates into `other`'s (null: the window's).
    Point convertPointToView(Point p, const View* other) const;
    Point convertPointFromView(Point p, const View* other) const;
    // One step of the conversion: between the superview's coordinates and this view's.
    Point pointFromSuperview(Point p) const;
    Point pointToSuperview(Point p) const;

    // Places the subviews, for a view that lays its children out itself. Called at once
    // after the bounds change (size or origin: a new frame, a scroll), and by whoever changed
    // what the layout depends on.
    virtual void layoutSubviews() {}

    // Marks the screen as needing a redraw.
    static void setNeedsDisplay();
    static uint64_t displayGeneration();

  protected:
    // Applies a new value of an animatable property: records an animation inside a block.
    template <class T>
    void animateProperty(std::optional<PropertyAnimation<T>>& anim, const T& presentationNow,
                         const T& target);
    virtual void didMoveToWindow() {}
    // Told by the window when the view gains or loses the keyboard focus.
    virtual void firstResponderDidChange(bool isFirstResponder) { (void)isFirstResponder; }
    friend class Window;
    void notifyMovedToWindow();

  private:
    // At the commit of a block that set a transition on this view.
    void startTransition(AnimationTransition type, double start, double duration);

  private:
    Point center_;
    Size size_;
    Point boundsOrigin_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    int tag_ = 0;
    std::optional<Color> backgroundColor_;
    bool userInteractionEnabled_ = true;
    bool clipsToBounds_ = false;
    bool opaque_ = false;
    std::vector<ViewPtr> subviews_;
    std::weak_ptr<View> superview_;

    std::optional<PropertyAnimation<Point>> centerAnim_;
    std::optional<PropertyAnimation<Size>> sizeAnim_;
    std::optional<PropertyAnimation<Point>> boundsOriginAnim_;
    std::optional<PropertyAnimation<AffineTransform>> transformAnim_;
    std::optional<PropertyAnimation<double>> alphaAnim_;
    TransitionState transition_;

    friend class AnimationBlock;
};

// Renders a view and everything in it, as drawn at a moment, into an image (installed by the
// renderer): the cached looks of a flip.
using SnapshotFunction = std::function<ImagePtr(const View&, double moment)>;
void setSnapshotFunction(SnapshotFunction fn);

// The easing the platform's animations use by default (ease in, ease out).
double easeInOut(double t);

}  // namespace platform
