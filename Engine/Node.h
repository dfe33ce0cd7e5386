#pragma once

#include "Engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ke
{

class Action;
class Renderer;
class Node;

using NodePtr = std::shared_ptr<Node>;

inline constexpr int kNoTag = -1;
inline constexpr int kRepeatForever = -1;

// The base of everything on screen. Parents own their children; a child's position is measured from its
// parent's bottom-left corner, y up, and it turns clockwise for a positive rotation. Children draw by z, then
// in the order they were added; a negative z draws behind the parent.
class Node : public std::enable_shared_from_this<Node>
{
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    template <typename T = Node, typename... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // The tree.
    void addChild(NodePtr child, int z = 0, int tag = kNoTag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* childByTag(int tag) const;
    template <typename T> T* childByTag(int tag) const { return dynamic_cast<T*>(childByTag(tag)); }
    NodePtr sharedChild(const Node* child) const;
    const std::vector<NodePtr>& children() const { return children_; }
    Node* parent() const { return parent_; }
    void reorderChild(Node* child, int z);
    // Children in drawing order.
    const std::vector<Node*>& drawOrder() const;

    // Placement.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise);
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool ignore);
    int z() const { return z_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    // True when this node and every ancestor is visible.
    bool isVisibleOnScreen() const;
    // Opacity and colour apply to this node's own drawing only.
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    Color3 color() const { return color_; }
    virtual void setColor(Color3 color) { color_ = color; }

    Transform nodeToParent() const;
    Transform nodeToWorld() const;
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    // The content rectangle on the design screen.
    Rect worldBox() const;

    // Life cycle: entered when it joins the running scene, left when it leaves it.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Drawing.
    virtual void visit(Renderer& renderer, const Transform& parentWorld);
    virtual void draw(Renderer&, const Transform&) {}

    // Actions run while the node is in the running scene and the main loop is not paused.
    Action* run(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    size_t runningActionCount() const { return actions_.size(); }

    // Timers. Scheduling a key that is already scheduled replaces it, so there is always one timer per key.
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0,
                  int repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void()> callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;
    virtual void update(float) {}

    // Steps this node's actions and timers; the stage calls it once a frame.
    void tick(float dt);

    // Asked by menus and touch handlers inside this node: may a touch at this point reach them? A scrolling
    // table says no outside its window and after a drag.
    virtual bool admitsTouch(Vec2 world) const;

    // For the driver's tree: what kind of node, and the text or picture it shows.
    virtual const char* kind() const { return "node"; }
    virtual std::string text() const { return {}; }
    virtual std::string picture() const { return {}; }

protected:
    void markTransformDirty();
    // Each node that has actions or timers is listed with the stage while it has them.
    void registerActivity();

private:
    struct Timer;

    void setParent(Node* parent) { parent_ = parent; }
    void detachChild(size_t index, bool cleanup);
    void cleanup();

    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = false;
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    int z_ = 0;
    int tag_ = kNoTag;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
    bool running_ = false;

    std::vector<std::shared_ptr<Action>> actions_;
    std::vector<std::shared_ptr<Timer>> timers_;
    // What a tick works through, kept so that a frame makes no allocation: a callback may change the lists.
    std::vector<std::shared_ptr<Action>> tickingActions_;
    std::vector<std::shared_ptr<Timer>> tickingTimers_;
    bool updateScheduled_ = false;
    bool registered_ = false;
};

} // namespace ke
