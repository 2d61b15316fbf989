#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>

#include "platform/controls/Control.h"

// A picture control: shows its picture at its natural size from the top-left corner.
class TImage : public QWidget, public TControl {
 public:
  TImage(TComponent* owner, std::string name);

  // Decodes a baseline JPEG with libjpeg and shows it.
  void LoadJpeg(std::span<const std::uint8_t> jpeg);
  const QImage& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FPicture;
};
