#pragma once
// The unpacked web build served from a folder (--web DIR), on the score
// server's own origin so the page's requests to it need no cross-origin
// rules. The request path is hostile until proven otherwise: only a plain
// file inside the folder, reached without "..", encoded dots, absolute paths
// or a symbolic link that leads out, is ever read.
#include <string>

struct StaticAnswer {
    int status = 404;
    std::string body;
    std::string contentType = "text/plain";
    std::string cacheControl;
    std::string etag;
};

class StaticFiles {
public:
    // An empty folder serves nothing.
    explicit StaticFiles(const std::string& folder);
    bool enabled() const { return !root_.empty(); }
    // The file at the URL path ("/" is index.html), or why not. ifNoneMatch is
    // the request's If-None-Match: a file that has not changed is answered 304.
    StaticAnswer Answer(const std::string& urlPath, const std::string& ifNoneMatch) const;

    // The file a URL path names inside root, or "" when the path is refused
    // (decoded once; no "..", no "." parts, no backslash or NUL, nothing absolute).
    static std::string Resolve(const std::string& root, const std::string& urlPath);
    static std::string ContentTypeOf(const std::string& file);

private:
    std::string root_;  // the folder's real path, without symbolic links
};
