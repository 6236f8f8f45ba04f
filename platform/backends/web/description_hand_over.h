// A window's description (picture_description.h) handed to the page: the JSON its panel reads and the CSV
// its "Download data (CSV)" gives, both as description_data.h writes them, so that the page's file is
// byte for byte the capture tool's. Only when it changed: never while the program gives none.
#pragma once

#include "picture_description.h"

namespace modlab::web {

class DescriptionHandOver {
  public:
    void handOver(int windowId, const PictureDescription& description);

  private:
    PictureDescription shown_;  // what the page was last given
};

}  // namespace modlab::web
