// libcurl for the programs (zentravox-cli, zentravox), loaded on first use.
//
// Loading libcurl with the program costs more than everything else of a short command: its TLS,
// Kerberos and LDAP libraries come with it, and their initialisers run before main(). The
// program defines the libcurl functions that the HTTP layer calls; each loads the library the
// first time one of them is called and passes the call on. Commands that make no request never
// load it. When the library cannot be loaded, the calls fail the way libcurl reports a failed
// set-up (no handle, CURLE_FAILED_INIT), with the loader's reason as the error text.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace {

struct CurlFunctions
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    bool loaded = false;
    std::string failure;
};

template<typename Function>
bool Resolve(void *library, const char *name, Function &function, std::string &failure)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function && failure.empty())
        failure = std::string("libcurl lacks ") + name;
    return function != nullptr;
}

const CurlFunctions &Curl()
{
    static CurlFunctions curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *reason = dlerror();
            curl.failure = std::string("libcurl could not be loaded: ")
                + (reason ? reason : "libcurl.so.4 not found");
            return;
        }
        std::string &failure = curl.failure;
        bool all = Resolve(library, "curl_global_init", curl.globalInit, failure);
        all &= Resolve(library, "curl_easy_init", curl.easyInit, failure);
        all &= Resolve(library, "curl_easy_setopt", curl.easySetopt, failure);
        all &= Resolve(library, "curl_easy_getinfo", curl.easyGetinfo, failure);
        all &= Resolve(library, "curl_easy_cleanup", curl.easyCleanup, failure);
        all &= Resolve(library, "curl_easy_strerror", curl.easyStrerror, failure);
        all &= Resolve(library, "curl_multi_init", curl.multiInit, failure);
        all &= Resolve(library, "curl_multi_add_handle", curl.multiAddHandle, failure);
        all &= Resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle, failure);
        all &= Resolve(library, "curl_multi_perform", curl.multiPerform, failure);
        all &= Resolve(library, "curl_multi_poll", curl.multiPoll, failure);
        all &= Resolve(library, "curl_multi_info_read", curl.multiInfoRead, failure);
        all &= Resolve(library, "curl_multi_cleanup", curl.multiCleanup, failure);
        all &= Resolve(library, "curl_multi_strerror", curl.multiStrerror, failure);
        all &= Resolve(library, "curl_slist_append", curl.slistAppend, failure);
        all &= Resolve(library, "curl_slist_free_all", curl.slistFreeAll, failure);
        curl.loaded = all;
    });
    return curl;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL *curl_easy_init()
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.easyInit() : nullptr;
}

// The one argument after the option is a long, a pointer (to data or a function) or a curl_off_t,
// by the option's number range.
CURLcode curl_easy_setopt(CURL *handle, CURLoption option, ...)
{
    const CurlFunctions &curl = Curl();
    if (!curl.loaded)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = curl.easySetopt(handle, option, va_arg(args, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        result = curl.easySetopt(handle, option, va_arg(args, curl_off_t));
    else
        result = curl.easySetopt(handle, option, va_arg(args, void *));
    va_end(args);
    return result;
}

// Every information is written through the one pointer after the item.
CURLcode curl_easy_getinfo(CURL *handle, CURLINFO info, ...)
{
    const CurlFunctions &curl = Curl();
    if (!curl.loaded)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void *target = va_arg(args, void *);
    va_end(args);
    return curl.easyGetinfo(handle, info, target);
}

void curl_easy_cleanup(CURL *handle)
{
    const CurlFunctions &curl = Curl();
    if (curl.loaded)
        curl.easyCleanup(handle);
}

const char *curl_easy_strerror(CURLcode code)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.easyStrerror(code) : curl.failure.c_str();
}

CURLM *curl_multi_init()
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiInit() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM *multi, CURL *handle)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiAddHandle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM *multi, CURL *handle)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiRemoveHandle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM *multi, int *running)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiPerform(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(
    CURLM *multi, struct curl_waitfd extra[], unsigned count, int timeoutMs, int *ready)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiPoll(multi, extra, count, timeoutMs, ready)
                       : CURLM_INTERNAL_ERROR;
}

CURLMsg *curl_multi_info_read(CURLM *multi, int *pending)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiInfoRead(multi, pending) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM *multi)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

const char *curl_multi_strerror(CURLMcode code)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.multiStrerror(code) : curl.failure.c_str();
}

struct curl_slist *curl_slist_append(struct curl_slist *list, const char *text)
{
    const CurlFunctions &curl = Curl();
    return curl.loaded ? curl.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist *list)
{
    const CurlFunctions &curl = Curl();
    if (curl.loaded)
        curl.slistFreeAll(list);
}

} // extern "C"
