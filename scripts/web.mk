# Browser targets, included by the Makefile.
.PHONY: web test-web soak-web web-deps web-screenshot

WEB_ENV = NODE_PATH=/usr/share/nodejs

web-deps:
	@bash scripts/install-deps.sh --web

web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKALVERO_TESTS=OFF -DKALVERO_BENCH=OFF
	$(WEB_ENV) cmake --build build-web --target kalvero_web -j $(JOBS)

test-web: web build
	bash tests/web/run.sh

# A long classroom session of random input against the page: an hour in
# Chromium and a quarter of that in Firefox and WebKitGTK, at once
# (KALVERO_SOAK_WEB_SECONDS sets the hour; make test runs two minutes).
KALVERO_SOAK_WEB_SECONDS ?= 3600
soak-web: web build
	bash tests/web/run.sh soak $(KALVERO_SOAK_WEB_SECONDS)

# The README's picture of the page in a browser.
web-screenshot: web
	bash tests/web/packages.sh
	node tools/web_screenshot.mjs build-web/kalvero.html build-web/kalvero-web.png
	convert build-web/kalvero-web.png -define png:compression-level=9 docs/kalvero-web.png
