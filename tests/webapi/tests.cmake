add_dependencies(webapi_test lumetras-service)
