/*
 * Keeps components in an ownership tree: each one sits in its owner's FComponents, and destroying
 * an owner deletes what it owns, last first. Owners find direct children by name, ignoring letter
 * case. LoadDescription marks the root and whatever it creates as loading, runs the description,
 * then calls Loaded for the new components still owned and finally for the root.
 */
#include "forms/component.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares byte by byte after tolower, with lengths checked first: "Edit1" and "EDIT1" match.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The flag is set before the children go, so their destructors can see that their owner is being
  // destroyed.
  SetState(csDestroying);
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Removing before deleting leaves the child's FOwner null, so its destructor does not remove
    // it again; the back is read anew each round because a destructor may remove others.
    TComponent* last = FComponents.back();
    RemoveComponent(last);
    delete last;
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return FComponents[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // An empty name matches nothing, not even unnamed components.
  if (name.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameName(component->FName, name)) return component;
  return nullptr;
}

void TComponent::Loaded() { ClearState(csLoading); }

void TComponent::InsertComponent(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
  // A component created while its owner reads its description is part of it.
  if (Loading()) component->SetState(csLoading);
  // So is one created by a component that sits in a designer.
  if (Designing()) component->SetState(csDesigning);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  // A component that is not owned here is left as it is.
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  component->FOwner = nullptr;
}

void LoadDescription(TComponent* root, const std::function<void()>& describe) {
  // Components the description appends come after this index; the copy is taken after describe so
  // that Loaded calls may change the list safely.
  size_t first = root->FComponents.size();
  root->SetState(csLoading);
  describe();
  // Loaded may create or destroy components; only those of the description
  // that are still owned get it.
  std::vector<TComponent*> described(root->FComponents.begin() + static_cast<long>(first),
                                     root->FComponents.end());
  for (TComponent* component : described) {
    bool owned = std::find(root->FComponents.begin(), root->FComponents.end(), component) !=
                 root->FComponents.end();
    if (owned && component->Loading()) component->Loaded();
  }
  root->Loaded();
}
