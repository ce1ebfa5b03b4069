#pragma once
// The XML reader recurses once per nested element, so a hostile document nested deeply
// enough exhausts the stack. Every document is measured with this scan before it is
// parsed.
//
// What the scan knows of XML: "<name ...>" opens an element and "</name>" closes one;
// "<name .../>", "<?...?>", "<!--...-->", "<![CDATA[...]]>" and "<!...>" open none; inside
// a tag, quoted attribute values may hold any character but their own quote.
#include <cstddef>

namespace kbase {

// Deeper than any layout, table or configuration the installer reads.
constexpr int kMaxXmlDepth = 256;

// True when no element of the text is nested deeper than `max_depth`. The scan is
// linear and keeps no stack; text that is not XML at all passes (the parser refuses it).
bool XmlNestingWithin(const char* text, size_t length, int max_depth = kMaxXmlDepth);

}  // namespace kbase
