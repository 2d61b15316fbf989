#include "platform/controls/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner, std::string name)
    : FOwner(owner), FName(std::move(name)) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

// Owned components are widgets, deleted by Qt with their parent, which may happen after the
// owner's own list is gone; so an owner lets go of its components, and a component leaves
// its owner's list only while that list is alive.
TComponent::~TComponent() {
  for (TComponent* c : FComponents) c->FOwner = nullptr;
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* c : FComponents)
    if (c->Name() == name) return c;
  return nullptr;
}
