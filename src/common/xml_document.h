#pragma once
// Every XML text the installer reads (configuration, lists, layouts, styles, skins,
// strings) is parsed through here, whatever its source.
#include <tinyxml.h>

#include <string>

namespace kbase {

// Parses `text` into `document`: false when the text nests deeper than kMaxXmlDepth
// (see xml_depth.h) or the parser reports an error. The reader steps over a UTF-8
// sequence by its lead byte without looking for the end of the text, so a lead byte
// among the last bytes would make it read past the end; it is given a copy followed by
// enough zero bytes for the longest step.
bool ParseXmlDocument(const std::string& text, TiXmlEncoding encoding, TiXmlDocument* document);

}  // namespace kbase
