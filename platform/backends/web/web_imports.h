// Every function the page's JavaScript gives the module (web_js_*), in one list: the emscripten
// libraries beside this file implement them, and only the browser backend's glue (web_backend.cpp,
// main.cpp, description_hand_over.cpp, the module's program table) calls them. Strings are UTF-8
// bytes with their length unless said otherwise; pixels are the canvas's R, G, B, A bytes; areas
// are x, y, width, height quadruples. Nothing here may be called in a native build.
#pragma once

#include <cstdint>

extern "C" {

// ---- The page and its windows.
void web_js_start();
// The name of the program the page shows, UTF-8 with its terminating zero.
void web_js_program_name(char* name, int capacity);
int web_js_open_window(int ownerId, int x, int y, int width, int height, int isDialog, const char* title,
                       int titleLength);
void web_js_close_window(int id);
void web_js_show_window(int id, int visible);
void web_js_set_title(int id, const char* title, int length);
void web_js_present(int id, const std::uint32_t* canvasPixels, int width, int height, const int* areas,
                    int areaCount);
// The JSON of visible_texts_json.h, UTF-8.
void web_js_set_texts(int id, const char* json, int length);
// The JSON of dialog_controls_json.h, UTF-8: a dialog's controls, which the page offers as its own.
void web_js_set_controls(int id, const char* json, int length);
// The main window's description as description_data.h writes it, the JSON and the CSV, UTF-8.
void web_js_set_description(int id, const char* json, int jsonLength, const char* csv, int csvLength);
int web_js_screen_width();
void web_js_set_clipboard(const char* text, int length);
void web_js_program_ended(int exitCode);

// ---- Input and time.
// The next input record into `record`, and when it arrived in milliseconds of web_js_now's clock; -1:
// none.
double web_js_next_event(int* record);
double web_js_now();
int web_js_take_hidden();
void web_js_deadline_reached();
// The one wait: resolves at the first animation frame by which an input record is queued or `deadline`,
// in milliseconds of web_js_now's clock (negative: none), has passed, letting the browser sleep meanwhile.
// ASYNCIFY suspends the C++ stack here. The deadline is absolute so that the time the wait takes to
// start is not added to it.
void web_js_wait(double deadline);
// One turn of the page's event loop (paced_run.h): the page draws and takes input, then the program goes on.
void web_js_yield();
// Both suspend the program: their JavaScript is in web_backend.cpp, as EM_ASYNC_JS, which tells ASYNCIFY.

// ---- Links.
// The link's script: its length, 0 without one, -1 when the fragment is not valid percent-encoding, -2
// when it is longer than `capacity`.
int web_js_link_script(char* buffer, int capacity);
// The keys the program reads, as the script language names them ("Up Down F1 F2"): their length, or -2
// when they are longer than `capacity`.
int web_js_program_keys(char* buffer, int capacity);
void web_js_link_notice(const char* text, int length);
void web_js_show_link(const char* script, int length, int keptPace, int clicked, int fits);
}
