#pragma once
// The picture of the six block colours beside the well: 49 x 37 pixels, a
// 2-pixel light-grey border and six swatches in two columns (23 and 22
// pixels wide) and three rows of 11 pixels, stretched into its control.

#include <QImage>
#include <QWidget>

namespace huestack::ui {

inline constexpr int kPictureWidth = 49;
inline constexpr int kPictureHeight = 37;

// The picture at its own size, 24 bits a pixel.
QImage ColourPictureImage();

// The picture stretched to the widget. It is painted as rectangles scaled
// from the picture's grid rather than as a stretched bitmap, so that it stays
// sharp at any screen scale.
class ColourPicture final : public QWidget {
    Q_OBJECT
public:
    explicit ColourPicture(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace huestack::ui
