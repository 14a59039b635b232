#pragma once

// The content type of a file sent in a form, by the file's extension (the
// text from its last '.' on, in any letter case); "application/octet-stream"
// for any other.  The text is a constant: any thread may ask.
const char* ContentTypeForFile(const char* path);
