#include "platform/controls/TImage.h"

#include <QPainter>

#include "platform/media/JpegDecoder.h"

TImage::TImage(TComponent* owner, std::string name)
    : QWidget(nullptr), TControl(owner, std::move(name), this) {}

void TImage::LoadJpeg(std::span<const std::uint8_t> jpeg) {
  FPicture = DecodeJpeg(jpeg);  // a damaged picture throws and leaves the old one shown
  update();
}

// The picture keeps its natural size at the top-left corner; the rest of the control stays
// transparent, so its parent shows there.
void TImage::paintEvent(QPaintEvent*) {
  if (FPicture.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, FPicture);
}
