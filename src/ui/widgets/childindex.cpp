/*
 * Files each object's children by name before descending into them, so each name's list keeps that
 * search order.
 */
#include "ui/widgets/childindex.h"

TChildIndex::TChildIndex(const QObject* root) { gather(root); }

TChildIndex::TChildIndex(const QList<QObject*>& siblings) {
  for (QObject* sibling : siblings)
    if (!sibling->objectName().isEmpty()) byName_[sibling->objectName()].append(sibling);
  for (QObject* sibling : siblings) gather(sibling);
}

void TChildIndex::gather(const QObject* parent) {
  const QObjectList& children = parent->children();
  for (QObject* child : children)
    if (!child->objectName().isEmpty()) byName_[child->objectName()].append(child);
  // A separate loop, because descending inside the first would list a nephew ahead of a later
  // sibling.
  for (QObject* child : children) gather(child);
}
