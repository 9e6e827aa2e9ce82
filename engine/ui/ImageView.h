#pragma once
// A picture as a widget: a frame or a file, at its own size or stretched (or nine-sliced) over
// a given size. Takes no touches unless told to. Its opacity applies to its own picture only,
// not to the nodes placed on it.
//
// Reference counted; `create` hands out autoreleased image views. Main thread only.

#include "engine/ui/Widget.h"

#include <optional>
#include <string>

namespace engine::ui {

class PictureNode;

class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    // A name that cannot be found is logged and leaves the view without a picture.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return name_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& capInsets);
    // True: the size follows the picture again (drops a given size).
    void ignoreContentAdaptWithSize(bool ignore);

    void setContentSize(const Size& size) override;
    // Passes the displayed opacity to the view's own picture only.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    PictureNode* getRenderer() const { return picture_; }

protected:
    ImageView() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void adaptSize();

    PictureNode* picture_ = nullptr;
    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    bool scale9_ = false;
    std::optional<Rect> capInsets_;
    bool customSize_ = false;
};

} // namespace engine::ui
