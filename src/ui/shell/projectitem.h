#pragma once

// The data object of a panel node of the project tree: the panel's region, site and panel
// numbers in the project when the tree was built. Nothing reads them back (positions are
// worked out from the tree); the main window keeps the objects while their nodes are in the
// tree.

#include <QObject>

class TRegionItem : public QObject {
 public:
  explicit TRegionItem(int aRegionNum) : fRegionNum(aRegionNum) {}
  int fRegionNum;
};

class TSiteItem : public TRegionItem {
 public:
  TSiteItem(int aRegionNum, int aSiteNum) : TRegionItem(aRegionNum), fSiteNum(aSiteNum) {}
  int fSiteNum;
};

class TPanelItem : public TSiteItem {
 public:
  TPanelItem(int aRegionNum, int aSiteNum, int aPanelNum)
      : TSiteItem(aRegionNum, aSiteNum), fPanelNum(aPanelNum) {}
  int fPanelNum;
};
