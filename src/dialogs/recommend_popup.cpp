#include "dialogs/recommend_popup.h"

#include "dialogs/recommend_pop_dlg.h"

namespace kbase {

int KRecommendPopup::Show() {
  if (silent_) return KRecommendPopDlg::kEndDecline;
  KRecommendPopDlg popup;
  return popup.Show();
}

}  // namespace kbase
