# cmake -DSITE=dir -DTEMPLATE=index.html -P page_size.cmake
# Writes SITE/index.html with the size of SITE/volirex.wasm in it.
file(SIZE "${SITE}/volirex.wasm" VOLIREX_WASM_BYTES)
configure_file("${TEMPLATE}" "${SITE}/index.html" @ONLY)
