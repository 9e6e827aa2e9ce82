#pragma once
// A panel: a widget that groups others, with an optional background colour and picture, and
// optional clipping of its children to its content rectangle. Designer layouts call it
// "Panel"; list rows are panels.
//
// Reference counted; `create` hands out autoreleased panels. Main thread only.

#include "engine/ui/Widget.h"

#include <optional>

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE,
                                     SOLID };

    ENGINE_CREATE_FUNC(Layout)
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    // Setting a colour also switches the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    // A picture stretched over the whole panel (nine-sliced when scale9 is on); an empty name
    // removes it. False (logged) when the picture cannot be found.
    bool setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return backgroundScale9_; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const std::string& getBackGroundImageName() const { return backgroundImageName_; }
    Node* getBackGroundImageRenderer() const { return backgroundImage_; }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

    void setContentSize(const Size& size) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Layout() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void rebuildBackgroundImage();

    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    uint8_t backgroundOpacity_ = 255;
    std::string backgroundImageName_;
    TextureResType backgroundImageType_ = TextureResType::LOCAL;
    bool backgroundScale9_ = false;
    std::optional<Rect> backgroundCapInsets_;
    Node* backgroundImage_ = nullptr; // internal child
    bool clipping_ = false;
};

} // namespace engine::ui
