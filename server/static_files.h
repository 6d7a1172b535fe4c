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
    std::string contentEncoding;  // "gzip" when the body is the file's .gz beside it
};

class StaticFiles {
public:
    // An empty folder serves nothing.
    explicit StaticFiles(const std::string& folder);
    bool enabled() const { return !root_.empty(); }
    // The file at the URL path ("/" is index.html), or why not. ifNoneMatch is
    // the request's If-None-Match: a file that has not changed is answered 304.
    // acceptEncoding is the request's Accept-Encoding: when it takes gzip and
    // the build left "<file>.gz" beside the file, no older than it, that is
    // sent instead, compressed as it is.
    StaticAnswer Answer(const std::string& urlPath, const std::string& ifNoneMatch,
                        const std::string& acceptEncoding = "") const;

    // Whether an Accept-Encoding value takes gzip (named, and not with q=0).
    static bool AcceptsGzip(const std::string& acceptEncoding);

    // The file a URL path names inside root, or "" when the path is refused
    // (decoded once; no "..", no "." parts, no backslash or NUL, nothing absolute).
    static std::string Resolve(const std::string& root, const std::string& urlPath);
    static std::string ContentTypeOf(const std::string& file);

private:
    std::string root_;  // the folder's real path, without symbolic links
};
