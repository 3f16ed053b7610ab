// Lenient XML reader: one forward pass over 8-bit text that builds the
// element tree of TreeNode.h and never rejects a document. Trouble is logged
// ("Unclosed comment", "Failed to parse DTD", "Error in closing tag") and
// the best tree that can be made is returned.
#pragma once

class ParseEngine;
class LogBase;
class ProgressMonitor;
class StringBuffer;
class DataBuffer;
class TreeNode;

// Parses the scanner's text from its position. *root receives the document
// element (null when the text holds none; the caller owns it). False only
// when root is null. With trim set, white space around text runs is dropped.
bool parseXmlTree(ParseEngine& scanner, LogBase* log, ProgressMonitor* monitor, TreeNode** root, bool trim);
// A scanner over the text, then parseXmlTree.
bool parseXmlSb(const StringBuffer& text, LogBase* log, ProgressMonitor* monitor, TreeNode** root, bool trim);
// Reads a file (UTF-8 path), brings it to UTF-8 and parses it. False when
// the file cannot be read. A declared UTF-16 encoding is rewritten as utf-8.
bool parseXmlFile(const char* path, LogBase* log, ProgressMonitor* monitor, TreeNode** root, bool trim);
bool loadXmlFile(const char* path, DataBuffer& out, LogBase& log);
// Converts XML bytes to UTF-8 by byte order mark or declared encoding.
// False only for an empty buffer.
bool normalizeXmlToUtf8(DataBuffer& xml);
