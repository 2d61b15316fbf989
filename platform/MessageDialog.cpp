#include "platform/MessageDialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Application.h"

void ShowMessage(const std::string& text) {
  QDialog dialog(QApplication::activeWindow());
  dialog.setObjectName("MessageDialog");
  dialog.setWindowTitle(QString::fromStdString(Application->Title()));
  dialog.setModal(true);
  dialog.setAccessibleDescription(QString::fromStdString(text));  // read out when it opens

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  auto* label = new QLabel(QString::fromStdString(text), &dialog);
  label->setWordWrap(true);
  label->setMaximumWidth(screen.width() / 2);

  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);  // Enter presses it; Esc closes the dialog the same way
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  dialog.adjustSize();
  dialog.move(screen.center() - dialog.rect().center());
  dialog.exec();
}
