#pragma once
// A push button: a normal, a pressed and a disabled picture (frames or files), an optional
// title, and the click and touch callbacks of Widget.
//
// Look: the pressed picture while the finger is on it (the normal one, zoomed by the zoom scale
// when pressed-action is on, if there is no pressed picture); the disabled picture while
// disabled (the normal one in grey when there is none).
// Size: the normal picture's size, unless a size was given (setContentSize): then every
// picture is stretched, or nine-sliced with scale-9 on, over that size.
//
// Reference counted; `create` hands out autoreleased buttons. Main thread only.

#include "engine/render/DefaultFont.h"
#include "engine/ui/Widget.h"

#include <optional>
#include <string>

namespace engine {
class Label;
}

namespace engine::ui {

class PictureNode;

class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    // Empty names leave that picture unset; a name that cannot be found is logged and unset.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFileName() const { return normalName_; }
    const std::string& getPressedFileName() const { return pressedName_; }
    const std::string& getDisabledFileName() const { return disabledName_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& capInsets);

    // Zoom the normal picture while pressed when there is no pressed picture.
    void setPressedActionEnabled(bool enabled) {
        pressedActionEnabled_ = enabled;
        onStateChanged();
    }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The title, centred on the button, in a TrueType font (default engine::kDefaultFontFile, 24).
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    // Null until a title could be made.
    Label* getTitleRenderer() const { return title_; }

    // True: the size follows the normal picture again (drops a given size).
    void ignoreContentAdaptWithSize(bool ignore);

    void setContentSize(const Size& size) override;

    // The picture names last loaded (empty when none).
    const std::string& getNormalTextureName() const { return normalName_; }
    const std::string& getPressedTextureName() const { return pressedName_; }

    PictureNode* getRendererNormal() const { return normal_; }
    PictureNode* getRendererClicked() const { return pressed_; }
    PictureNode* getRendererDisabled() const { return disabled_; }

protected:
    Button() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    void onStateChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void loadInto(PictureNode* picture, std::string& storedName, const std::string& name, TextureResType type);
    void adaptSize();
    void layoutChildren();
    void updateTitle();

    PictureNode* normal_ = nullptr;
    PictureNode* pressed_ = nullptr;
    PictureNode* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string normalName_, pressedName_, disabledName_;
    TextureResType normalType_ = TextureResType::LOCAL;
    TextureResType pressedType_ = TextureResType::LOCAL;
    TextureResType disabledType_ = TextureResType::LOCAL;
    bool scale9_ = false;
    std::optional<Rect> capInsets_;
    bool customSize_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
    std::string titleText_;
    std::string titleFont_ = kDefaultFontFile;
    float titleFontSize_ = 24.0f;
    Color3B titleColor_ = Color3B::WHITE;
};

} // namespace engine::ui
