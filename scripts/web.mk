# Browser targets, included by the Makefile.
.PHONY: web test-web web-deps web-screenshot

WEB_ENV = NODE_PATH=/usr/share/nodejs

web-deps:
	@bash scripts/install-deps.sh --web

web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKALVERO_TESTS=OFF -DKALVERO_BENCH=OFF
	$(WEB_ENV) cmake --build build-web --target kalvero_web -j $(JOBS)

test-web: web build
	bash scripts/test-web.sh

# The README's picture of the page in a browser.
web-screenshot: web
	node tools/web_screenshot.mjs build-web/kalvero.html build-web/kalvero-web.png
	convert build-web/kalvero-web.png -define png:compression-level=9 docs/kalvero-web.png
